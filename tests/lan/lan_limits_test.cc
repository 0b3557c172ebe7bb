// The server's limits, with server and peers on this process's event loop:
// the connection cap, idle and slow connections, the change socket's
// message cap and its pings.
#include <gtest/gtest.h>

#include <QTcpSocket>
#include <QWebSocket>

#include <memory>
#include <vector>

#include "data/app_boxes.h"
#include "lan/lan_server.h"
#include "lan/lan_test_support.h"
#include "store/vorn.h"

namespace sorvanta::testing {
namespace {

class LanLimitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    useApplicationBoxes();
    LanServer::Options options;
    options.address = QHostAddress::LocalHost;
    options.limits.maxConnections = 2;
    options.limits.idleTimeoutMs = 400;
    options.maxIncomingMessageBytes = 1024;
    options.pingIntervalMs = 0;
    server_.setOptions(options);
    server_.setBoxOpener([this](const std::string& name) {
      if (engine_.isOpen(name)) return engine_.box(name);
      vorn::BoxOptions inMemory;
      inMemory.memoryBytes = vorn::Bytes{};
      return engine_.openBox(name, inMemory);
    });
    port_ = server_.start(0, kTestKey);
  }

  std::unique_ptr<QTcpSocket> openSocket() {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port_);
    EXPECT_TRUE(waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
    return socket;
  }

  std::unique_ptr<QWebSocket> openChangeSocket() {
    auto socket = std::make_unique<QWebSocket>();
    socket->open(QUrl(QString("ws://127.0.0.1:%1/ws?token=%2").arg(port_).arg(kTestKey)));
    EXPECT_TRUE(waitUntil([&] { return socket->state() == QAbstractSocket::ConnectedState; }));
    return socket;
  }

  // A change socket whose peer speaks no web-socket protocol after the
  // upgrade, so it never answers a ping.
  std::unique_ptr<QTcpSocket> openSilentChangeSocket() {
    auto socket = openSocket();
    socket->write(QString("GET /ws?token=%1 HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\n"
                          "Upgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n")
                      .arg(kTestKey)
                      .toUtf8());
    std::string reply;
    EXPECT_TRUE(waitUntil([&] {
      reply += socket->readAll().toStdString();
      return reply.find("\r\n\r\n") != std::string::npos;
    }));
    EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 101");
    return socket;
  }

  template <typename Socket>
  static bool closedByPeer(Socket& socket, int timeoutMs) {
    return waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
  }

  vorn::Vorn engine_;
  LanServer server_;
  quint16 port_ = 0;
};

TEST_F(LanLimitsTest, ConnectionsBeyondTheCapAreTurnedAwayAndIdleOnesClosed) {
  auto first = openSocket();
  auto second = openSocket();
  spin(50);
  QTcpSocket third;
  third.connectToHost(QHostAddress::LocalHost, port_);
  std::string reply;
  ASSERT_TRUE(waitUntil([&] {
    reply += third.readAll().toStdString();
    return !reply.empty() && third.state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 503");

  // A slow sender is closed like an idle one: a request must be complete
  // within the idle time.
  QTimer drip;
  QObject::connect(&drip, &QTimer::timeout, [&] { second->write("G"); });
  drip.start(50);
  EXPECT_TRUE(closedByPeer(*first, 2000));
  EXPECT_TRUE(closedByPeer(*second, 2000));
  drip.stop();

  // Room again once they are gone; one connection answers several
  // requests, sent together, in order, and a refused one ends it.
  auto fourth = openSocket();
  const QByteArray ping = "GET /ping HTTP/1.1\r\nAuthorization: Bearer " + QByteArray(kTestKey) + "\r\n\r\n";
  fourth->write(ping + ping + "GET /nowhere HTTP/1.1\r\n\r\n");
  std::string answers;
  ASSERT_TRUE(waitUntil([&] {
    answers += fourth->readAll().toStdString();
    return answers.find("404 Not Found") != std::string::npos;
  }));
  EXPECT_EQ(answers.find("200 OK"), 9u);
  EXPECT_NE(answers.find("200 OK", 10), std::string::npos);
  EXPECT_LT(answers.find("200 OK", 10), answers.find("404 Not Found"));
  EXPECT_TRUE(closedByPeer(*fourth, 200));  // at once, not at the idle time
}

TEST_F(LanLimitsTest, AChangeSocketThatSendsTooMuchOrStopsAnsweringIsDropped) {
  auto quiet = openChangeSocket();
  auto loud = openChangeSocket();
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 2; }));
  loud->sendTextMessage(QString(4096, 'x'));
  EXPECT_TRUE(closedByPeer(*loud, 2000));
  EXPECT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }));

  // A small message is ignored and the socket stays.
  quiet->sendTextMessage("hello");
  spin(100);
  EXPECT_EQ(server_.changeSockets(), 1);
  std::vector<QString> received;
  QObject::connect(quiet.get(), &QWebSocket::textMessageReceived,
                   [&](const QString& m) { received.push_back(m); });
  server_.broadcast(LanEvent{.event = LanEventType::delete_, .box = "items", .key = "k"});
  ASSERT_TRUE(waitUntil([&] { return received.size() == 1; }));
  EXPECT_EQ(received[0], R"({"event":"delete","box":"items","key":"k"})");

  // A peer that does not answer pings is dropped at the second ping round.
  server_.stop();
  LanServer::Options options = server_.options();
  options.pingIntervalMs = 300;
  server_.setOptions(options);
  port_ = server_.start(0, kTestKey);
  auto answering = openChangeSocket();
  auto silent = openSilentChangeSocket();
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 2; }));
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }, 3000));
  spin(700);
  EXPECT_EQ(server_.changeSockets(), 1);
  EXPECT_EQ(answering->state(), QAbstractSocket::ConnectedState);
  EXPECT_TRUE(closedByPeer(*silent, 2000));
}

TEST_F(LanLimitsTest, StopClosesEverythingAndAllowsAStartAgain) {
  auto socket = openChangeSocket();
  auto http = openSocket();
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }));
  server_.stop();
  EXPECT_FALSE(server_.isRunning());
  EXPECT_TRUE(closedByPeer(*socket, 2000));
  EXPECT_TRUE(closedByPeer(*http, 2000));
  EXPECT_THROW(server_.start(0, ""), std::invalid_argument);
  EXPECT_FALSE(server_.isRunning());

  // A port in use fails the start and leaves nothing running.
  QTcpServer taken;
  ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
  EXPECT_THROW(server_.start(taken.serverPort(), kTestKey), std::runtime_error);
  EXPECT_FALSE(server_.isRunning());
  EXPECT_NE(server_.start(0, kTestKey), 0);
}

}  // namespace
}  // namespace sorvanta::testing
