// The server's limits, with server and peers on this process's event loop:
// the connection cap, newcomers taken in batches between reads of open
// connections, idle and slow connections, a request before a
// half-close, the change sockets' caps (per address, unread bytes), their
// message cap, unfinished frames and their pings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QWebSocket>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/app_boxes.h"
#include "data/json_codec.h"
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
    server_.setBoxOpener([this](const std::string& name) { return box(name); });
    port_ = server_.start(0, kTestKey);
  }

  // Starts the server again with changed options.
  void restart(const std::function<void(LanServer::Options&)>& change) {
    server_.stop();
    LanServer::Options options = server_.options();
    change(options);
    server_.setOptions(options);
    port_ = server_.start(0, kTestKey);
  }

  std::shared_ptr<vorn::Box> box(const std::string& name) { return memoryBox(engine_, name); }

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

TEST_F(LanLimitsTest, ANewcomerTakesThePlaceOfAConnectionWithoutTheKeyAndIdleOnesAreClosed) {
  const QByteArray ping = "GET /ping HTTP/1.1\r\nAuthorization: Bearer " + QByteArray(kTestKey) + "\r\n\r\n";
  // Both places are held by connections that have not shown the key: a
  // newcomer takes the place of the oldest.
  auto first = openSocket();
  auto second = openSocket();
  spin(50);
  auto third = openSocket();
  EXPECT_TRUE(closedByPeer(*first, 1000));
  EXPECT_EQ(second->state(), QAbstractSocket::ConnectedState);

  // Once every place holds a connection past the key check, a newcomer is
  // turned away.
  std::string answers[2];
  second->write(ping);
  third->write(ping);
  ASSERT_TRUE(waitUntil([&] {
    answers[0] += second->readAll().toStdString();
    answers[1] += third->readAll().toStdString();
    return answers[0].find("200 OK") != std::string::npos && answers[1].find("200 OK") != std::string::npos;
  }));
  QTcpSocket turnedAway;
  turnedAway.connectToHost(QHostAddress::LocalHost, port_);
  std::string reply;
  ASSERT_TRUE(waitUntil([&] {
    reply += turnedAway.readAll().toStdString();
    return !reply.empty() && turnedAway.state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_EQ(reply.substr(0, 12), "HTTP/1.1 503");

  // A slow sender is closed like an idle one: a request must be complete
  // within the idle time.
  QTimer drip;
  QObject::connect(&drip, &QTimer::timeout, [&] { second->write("G"); });
  drip.start(50);
  EXPECT_TRUE(closedByPeer(*second, 2000));
  EXPECT_TRUE(closedByPeer(*third, 2000));
  drip.stop();

  // Room again once they are gone; one connection answers several
  // requests, sent together, in order, and a refused one ends it.
  auto fourth = openSocket();
  fourth->write(ping + ping + "GET /nowhere HTTP/1.1\r\n\r\n");
  std::string inOrder;
  ASSERT_TRUE(waitUntil([&] {
    inOrder += fourth->readAll().toStdString();
    return inOrder.find("404 Not Found") != std::string::npos;
  }));
  EXPECT_EQ(inOrder.find("200 OK"), 9u);
  EXPECT_NE(inOrder.find("200 OK", 10), std::string::npos);
  EXPECT_LT(inOrder.find("200 OK", 10), inOrder.find("404 Not Found"));
  EXPECT_TRUE(closedByPeer(*fourth, 200));  // at once, not at the idle time
}

TEST_F(LanLimitsTest, AnOpenConnectionIsReadBetweenBatchesOfNewcomers) {
  const std::string ping = "GET /ping HTTP/1.1\r\nAuthorization: Bearer " + std::string(kTestKey) + "\r\n\r\n";
  RawPeer client(port_);
  ASSERT_TRUE(client.send(ping));
  ASSERT_TRUE(client.waitFor("200 OK"));
  client.received().clear();

  // A hundred devices without the key wait to be accepted, far more than
  // the server has places, when the client asks again.
  constexpr int kWaiting = 100;
  std::vector<std::unique_ptr<RawPeer>> waiting;
  for (int i = 0; i < kWaiting; ++i) waiting.push_back(std::make_unique<RawPeer>(port_, "127.0.0.2"));
  const std::string keyless = "GET /api/items HTTP/1.1\r\n\r\n";
  for (auto& peer : waiting) ASSERT_EQ(peer->trySend(keyless), static_cast<ssize_t>(keyless.size()));
  ASSERT_EQ(client.trySend(ping), static_cast<ssize_t>(ping.size()));
  const auto heard = [&] {
    return std::count_if(waiting.begin(), waiting.end(), [](auto& peer) {
      return !peer->readNow() || !peer->received().empty();
    });
  };

  // One turn of the event loop at a time: the client is answered while
  // most of them still wait, and every one of them is heard in the end.
  const QDeadlineTimer deadline(5000);
  while (!client.readNow() || client.received().find("200 OK") == std::string::npos) {
    ASSERT_FALSE(deadline.hasExpired());
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  EXPECT_LT(heard(), kWaiting / 4);
  EXPECT_TRUE(waitUntil([&] { return heard() == kWaiting; }));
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

  // A peer that does not answer pings is dropped at the second ping round,
  // also when it sends pongs of its own accord: only the answer to the
  // server's ping shows that it reads.
  restart([](LanServer::Options& o) { o.pingIntervalMs = 300; });
  auto answering = openChangeSocket();
  auto silent = openSilentChangeSocket();
  RawPeer unasked(port_);
  ASSERT_TRUE(unasked.upgrade());
  QTimer pongs;
  QObject::connect(&pongs, &QTimer::timeout, [&] { unasked.trySend(clientFrame(0x8a, "alive")); });
  pongs.start(50);
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 3; }));
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }, 3000));
  spin(700);
  EXPECT_EQ(server_.changeSockets(), 1);
  EXPECT_EQ(answering->state(), QAbstractSocket::ConnectedState);
  EXPECT_TRUE(closedByPeer(*silent, 2000));
  pongs.stop();
  EXPECT_TRUE(unasked.waitForEnd(2000));
}

TEST_F(LanLimitsTest, ChangeSocketsAreCountedPerAddressAndRefusedBeforeTheUpgrade) {
  restart([](LanServer::Options& o) {
    o.limits.maxConnections = 8;
    o.maxChangeSockets = 3;
    o.maxChangeSocketsPerPeer = 2;
  });
  auto a1 = std::make_unique<RawPeer>(port_, "127.0.0.2");
  RawPeer a2(port_, "127.0.0.2");
  ASSERT_TRUE(a1->upgrade());
  ASSERT_TRUE(a2.upgrade());
  // A third from the same address: 503 instead of the upgrade, then closed.
  RawPeer a3(port_, "127.0.0.2");
  EXPECT_FALSE(a3.upgrade());
  EXPECT_EQ(a3.received().find("101"), std::string::npos);
  EXPECT_TRUE(a3.waitForEnd(2000));
  // Another address still gets one, until all places are taken.
  RawPeer b1(port_, "127.0.0.3");
  ASSERT_TRUE(b1.upgrade());
  RawPeer c1(port_, "127.0.0.4");
  EXPECT_FALSE(c1.upgrade());
  EXPECT_TRUE(c1.waitForEnd(2000));
  EXPECT_EQ(server_.changeSockets(), 3);
  // A place freed is a place again.
  a1.reset();
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 2; }));
  RawPeer a4(port_, "127.0.0.2");
  EXPECT_TRUE(a4.upgrade());
}

TEST_F(LanLimitsTest, AChangeSocketThatDoesNotReadIsDroppedAtItsCapAndAllOfThemAtTheTotal) {
  restart([](LanServer::Options& o) {
    o.maxQueuedBytesPerSocket = 64 * 1024;
    o.maxQueuedBytesTotal = 96 * 1024;
  });
  // A client that pings without ever reading: its pongs pile up.
  RawPeer pinger(port_, "127.0.0.1", 4096);
  ASSERT_TRUE(pinger.upgrade());
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }));
  const std::string ping = clientFrame(0x89, std::string(125, 'p'));
  std::string pending;
  size_t mostQueued = 0;
  EXPECT_TRUE(waitUntil([&] {
    while (pending.size() < 256 * 1024) pending += ping;
    const ssize_t n = pinger.trySend(pending);
    if (n < 0) return true;
    pending.erase(0, static_cast<size_t>(n));  // whole frames only, however the bytes are cut
    mostQueued = std::max(mostQueued, server_.queuedEventBytes());
    return server_.changeSockets() == 0;
  }, 20000));
  EXPECT_LE(mostQueued, 64u * 1024);

  // Events for sockets that do not read: each stays below its cap, all of
  // them below the total, so the one holding the most goes first; a socket
  // that reads hears every event.
  std::vector<std::unique_ptr<RawPeer>> deaf;
  for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
    deaf.push_back(std::make_unique<RawPeer>(port_, from, 4096));
    ASSERT_TRUE(deaf.back()->upgrade());
  }
  auto reader = openChangeSocket();
  int heard = 0;
  QObject::connect(reader.get(), &QWebSocket::textMessageReceived, [&] { ++heard; });
  ASSERT_TRUE(waitUntil([&] { return server_.changeSockets() == 4; }));
  const vorn::Map item{{"note", std::string(8000, 'n')}};
  int sent = 0;
  size_t mostTotal = 0;
  EXPECT_TRUE(waitUntil([&] {
    server_.broadcast(LanEvent{.event = LanEventType::put, .box = "items", .key = "k", .data = item});
    ++sent;
    mostTotal = std::max(mostTotal, server_.queuedEventBytes());
    return server_.changeSockets() == 1;
  }, 20000));
  EXPECT_LE(mostTotal, 96u * 1024);
  EXPECT_TRUE(waitUntil([&] { return heard == sent; }));
  EXPECT_EQ(reader->state(), QAbstractSocket::ConnectedState);
}

TEST_F(LanLimitsTest, ARequestFollowedByAHalfCloseIsAnsweredBeforeTheClose) {
  const std::string auth = std::string("Authorization: Bearer ") + kTestKey + "\r\n";
  // Two requests at once, then the end of the client's sending side.
  RawPeer writer(port_);
  ASSERT_TRUE(writer.send("POST /api/notifications/k1 HTTP/1.1\r\n" + auth +
                          "Content-Length: 7\r\n\r\n{\"n\":1}" +
                          "GET /api/notifications/k1 HTTP/1.1\r\n" + auth + "\r\n"));
  writer.shutdownSending();
  EXPECT_TRUE(writer.waitForEnd());
  EXPECT_EQ(writer.received().find("HTTP/1.1 200 OK"), 0u) << writer.received();
  EXPECT_NE(writer.received().find("{\"ok\":true}"), std::string::npos) << writer.received();
  EXPECT_EQ(writer.received().substr(writer.received().size() - 7), "{\"n\":1}") << writer.received();

  // A reply far larger than the system's buffers still arrives whole.
  auto items = box("items");
  for (int i = 0; i < 400; ++i) items->put("big" + std::to_string(1000 + i), vorn::Map{{"note", std::string(10000, 'x')}});
  RawPeer reader(port_);
  ASSERT_TRUE(reader.send("GET /api/items HTTP/1.1\r\n" + auth + "\r\n"));
  reader.shutdownSending();
  EXPECT_TRUE(reader.waitForEnd(10000));
  const std::string& reply = reader.received();
  const size_t headEnd = reply.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  EXPECT_NE(reply.substr(0, headEnd).find("Transfer-Encoding: chunked"), std::string::npos);
  const std::optional<std::string> body = dechunked(std::string_view(reply).substr(headEnd + 4));
  ASSERT_TRUE(body);
  EXPECT_GT(body->size(), 4000000u);
  EXPECT_EQ(decodeJson(*body).asList().size(), 400u);
}

// A list far longer than what may wait unsent is made as the peer reads
// it: while the peer does not read, the server holds only a part of it. The
// rest reads the box as it is then: a value changed meanwhile is sent as
// it is now (a query's only while it still passes), one deleted is left
// out, no key comes twice; a value added after the part sent comes at its
// place in the list of every value (a query keeps the keys it selected).
TEST_F(LanLimitsTest, ALongListIsMadeAsThePeerReadsIt) {
  restart([](LanServer::Options& o) { o.limits.idleTimeoutMs = 30'000; });
  const std::string auth = std::string("Authorization: Bearer ") + kTestKey + "\r\n";
  auto items = box("items");
  const auto key = [](int i) { return "v" + std::to_string(1000 + i); };
  for (int i = 0; i < 24; ++i) {
    items->put(key(i),
               vorn::Map{{"n", i}, {"note", std::string(700'000, static_cast<char>('a' + i))}});
  }
  const std::string query = R"({"conditions":[{"field":"n","isLessThan":200}]})";
  const struct {
    const char* name;
    std::string request;
    std::vector<int64_t> numbers;
  } cases[] = {
      {"every value",
       "GET /api/items HTTP/1.1\r\n" + auth + "\r\n",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 500, 99, 100}},
      {"a query",
       "POST /api/items?action=query HTTP/1.1\r\n" + auth +
           "Content-Length: " + std::to_string(query.size()) + "\r\n\r\n" + query,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 99}},
      // No chunks for HTTP/1.0: the body runs to the end of the connection.
      {"every value, to an HTTP/1.0 peer",
       "GET /api/items HTTP/1.0\r\n" + auth + "\r\n",
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 500, 99, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawPeer reader(port_, "127.0.0.1", 16 * 1024);
    ASSERT_TRUE(reader.send(c.request));
    spin(200);  // the server sends what the peer's buffers take, and no more
    EXPECT_LT(server_.queuedReplyBytes(), 1024u * 1024u);

    items->put(key(23), vorn::Map{{"n", 99}});
    items->put(key(21), vorn::Map{{"n", 500}});
    items->deleteKey(key(22));
    items->put(key(30), vorn::Map{{"n", 100}});
    items->put(key(0), vorn::Map{{"n", 300}});  // already sent: not again

    const bool chunked = c.request.find("HTTP/1.1") != std::string::npos;
    const auto complete = [&] {
      const std::string& in = reader.received();
      return chunked && in.size() > 5 && in.compare(in.size() - 5, 5, "0\r\n\r\n") == 0;
    };
    ASSERT_TRUE(waitUntil([&] { return !reader.readNow() || complete(); }, 20000));
    const size_t headEnd = reader.received().find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    const std::string_view after = std::string_view(reader.received()).substr(headEnd + 4);
    const std::optional<std::string> body =
        chunked ? dechunked(after) : std::optional<std::string>(std::string(after));
    ASSERT_TRUE(body);
    std::vector<int64_t> numbers;
    const vorn::Value list = decodeJson(*body);
    for (const vorn::Value& v : list.asList()) {
      const vorn::Value* n = v.isMap() ? v.asMap().find(std::string_view("n")) : nullptr;
      numbers.push_back(n != nullptr && n->isInt() ? n->asInt() : -1);
    }
    EXPECT_EQ(numbers, c.numbers);
    // The box as it was, for the next case.
    for (int i : {0, 21, 22, 23}) {
      items->put(key(i),
                 vorn::Map{{"n", i}, {"note", std::string(700'000, static_cast<char>('a' + i))}});
    }
    items->deleteKey(key(30));
  }
  // The application's own client reads such lists as any other.
  LanClient client;
  client.configure("127.0.0.1", port_, kTestKey);
  EXPECT_EQ(awaitTask(client.getAll("items")).size(), 24u);
  EXPECT_EQ(awaitTask(client.query("items", decodeJsonMap(query))).size(), 24u);
}

TEST_F(LanLimitsTest, AFrameBegunAndNotFinishedIsDroppedAfterTheFrameTime) {
  restart([](LanServer::Options& o) { o.limits.authTimeoutMs = 300; });
  RawPeer partial(port_);
  ASSERT_TRUE(partial.upgrade());
  RawPeer idle(port_, "127.0.0.2");
  ASSERT_TRUE(idle.upgrade());
  ASSERT_TRUE(partial.send(clientFrame(0x81, "hello").substr(0, 4)));
  EXPECT_TRUE(partial.waitForEnd(3000));
  // A socket with nothing begun is not a partial frame: it stays.
  EXPECT_TRUE(waitUntil([&] { return server_.changeSockets() == 1; }));
  EXPECT_TRUE(idle.readNow());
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
