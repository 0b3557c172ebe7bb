// Peers that do not play by the rules, against a LAN server in its own
// process on 127.0.0.1: devices flooding the server without the key (from
// other loopback addresses, in this process or from twenty addresses in a
// process of their own) while a client with the key is served, change
// sockets whose client breaks the web-socket protocol, and a client whose
// server refuses its connections.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/await_task.h"
#include "data/temp_data_folder.h"
#include "lan/lan_client.h"
#include "lan/lan_test_support.h"

namespace sorvanta::testing {
namespace {

using vorn::Map;

// Connections from one loopback address that ask without the key, as a
// device on the shop's network might: a talking one sends a request
// without the key as soon as it is connected and again every 100 ms, a
// silent one sends nothing; every connection that ends is opened again.
class Flood {
 public:
  Flood(const char* from, int port, int connections, bool silent)
      : from_(from), port_(port), silent_(silent), peers_(static_cast<size_t>(connections)) {
    for (size_t i = 0; i < peers_.size(); ++i) open(i);
    QObject::connect(&resend_, &QTimer::timeout, [this] {
      if (silent_) return;
      for (Peer& p : peers_) {
        if (p.socket != nullptr && p.socket->state() == QAbstractSocket::ConnectedState) send(p);
      }
    });
    resend_.start(100);
  }
  ~Flood() {
    stop();
    for (Peer& p : peers_) delete p.socket;
  }

  // No more requests and no more new connections.
  void stop() {
    stopped_ = true;
    resend_.stop();
  }

  int turnedAway = 0;  // 503 replies
  int refused = 0;     // 403 replies
  int connections = 0;
  // The longest a connection lived, open ones included.
  qint64 longestLifeMs() const {
    qint64 longest = longestEnded_;
    for (const Peer& p : peers_) {
      if (p.socket != nullptr && p.socket->state() == QAbstractSocket::ConnectedState)
        longest = std::max(longest, p.life.elapsed());
    }
    return longest;
  }
  // Connections still open after a 403.
  int refusedButOpen() const {
    return static_cast<int>(std::count_if(peers_.begin(), peers_.end(), [](const Peer& p) {
      return p.refused && p.socket != nullptr && p.socket->state() == QAbstractSocket::ConnectedState;
    }));
  }

 private:
  struct Peer {
    QTcpSocket* socket = nullptr;
    QElapsedTimer life;
    std::string in;
    bool refused = false;
  };

  void open(size_t i) {
    if (stopped_) return;
    Peer& p = peers_[i];
    p = Peer{};
    p.socket = new QTcpSocket;
    QTcpSocket* socket = p.socket;
    EXPECT_TRUE(socket->bind(QHostAddress(QString::fromLatin1(from_)), 0)) << from_;
    QObject::connect(socket, &QTcpSocket::connected, [this, i] {
      ++connections;
      peers_[i].life.start();
      if (!silent_) send(peers_[i]);
    });
    QObject::connect(socket, &QTcpSocket::readyRead, [this, i] { read(peers_[i]); });
    auto ended = [this, i, socket] {
      Peer& peer = peers_[i];
      if (peer.socket != socket) return;
      if (peer.life.isValid()) longestEnded_ = std::max(longestEnded_, peer.life.elapsed());
      peer.socket = nullptr;
      socket->disconnect();
      socket->deleteLater();
      QTimer::singleShot(10, &resend_, [this, i] { open(i); });
    };
    QObject::connect(socket, &QTcpSocket::disconnected, ended);
    QObject::connect(socket, &QTcpSocket::errorOccurred, ended);
    socket->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
  }

  static void send(Peer& p) { p.socket->write("GET /api/items HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); }

  void read(Peer& p) {
    p.in += p.socket->readAll().toStdString();
    size_t at;
    while ((at = p.in.find("HTTP/1.1 ")) != std::string::npos && p.in.size() >= at + 12) {
      const std::string status = p.in.substr(at + 9, 3);
      if (status == "503") ++turnedAway;
      if (status == "403") {
        ++refused;
        p.refused = true;
      }
      p.in.erase(0, at + 12);
    }
  }

  const char* from_;
  int port_;
  bool silent_;
  bool stopped_ = false;
  std::vector<Peer> peers_;
  QTimer resend_;
  qint64 longestEnded_ = 0;
};

class LanHostilePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    ASSERT_TRUE(documents_.isValid());
    server_ = std::make_unique<ServerProcess>(documents_.path(), freeLoopbackPort());
    ASSERT_TRUE(server_->start(environment()));
  }
  // A short authorisation time, so that closing the silent is seen soon.
  virtual QStringList environment() const { return {"SORVANTA_LAN_AUTH_MS=" + QString::number(kAuthMs)}; }

  static constexpr int kAuthMs = 600;
  QTemporaryDir documents_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(LanHostilePeerTest, AClientWithTheKeyIsServedWhileDevicesWithoutItFloodTheServer) {
  const int port = server_->port();
  // More connections than the server takes in all, from two devices.
  Flood talking("127.0.0.2", port, 70, false);
  Flood silent("127.0.0.3", port, 20, true);
  spin(300);

  WatchingClient client(port);
  ASSERT_TRUE(client.connectAndWait());
  QElapsedTimer clock;
  clock.start();
  int served = 0;
  while (clock.elapsed() < 2000) {
    const std::string key = "k" + std::to_string(served);
    try {
      awaitTask(client.client.put("notifications", key, Map{{"n", served}}));
      ASSERT_EQ(awaitTask(client.client.get("notifications", key)), (Map{{"n", served}}));
      ASSERT_EQ(awaitTask(client.client.count("notifications")), served + 1);
    } catch (const std::exception& e) {
      FAIL() << "the client with the key was not served: " << e.what();
    }
    ++served;
  }
  ASSERT_TRUE(client.waitForEvents(static_cast<size_t>(served)));

  // Each device got only a few connections; the rest were turned away.
  EXPECT_GT(talking.turnedAway, 0);
  EXPECT_GT(silent.turnedAway, 0);
  // A refused request ended its connection.
  EXPECT_GT(talking.refused, 70);
  talking.stop();
  silent.stop();
  spin(300);
  EXPECT_EQ(talking.refusedButOpen(), 0);
  // A connection that never sent an authorised request was closed in time.
  EXPECT_GT(silent.connections, 8);
  EXPECT_LT(silent.longestLifeMs(), kAuthMs + 1000);
  EXPECT_EQ(rawExchange(port, "GET /ping HTTP/1.1\r\nAuthorization: Bearer " + std::string(kTestKey) + "\r\n\r\n")
                .status,
            200);
}

// Twenty addresses hold every place of the server with connections
// without the key, silent ones or ones that keep asking; a client started
// meanwhile gets in with its first ping, and a client with the key is
// served every request. (How fast is measured by bench/lan.)
void expectKeyedClientsServedDuringFlood(int port, const char* mode) {
  FloodProcess flood(port, mode, 10, 20, 8);
  ASSERT_TRUE(flood.start());
  spin(300);

  LanClient fresh;
  EXPECT_TRUE(awaitTask(fresh.ping("127.0.0.1", port, kTestKey)));
  WatchingClient keyed(port);
  ASSERT_TRUE(keyed.connectAndWait());
  QElapsedTimer clock;
  clock.start();
  int served = 0;
  while (clock.elapsed() < 1500) {
    const std::string key = "f" + std::to_string(served);
    try {
      awaitTask(keyed.client.put("notifications", key, Map{{"n", served}}));
      ASSERT_EQ(awaitTask(keyed.client.get("notifications", key)), (Map{{"n", served}}));
    } catch (const std::exception& e) {
      FAIL() << "the client with the key was not served: " << e.what() << " (request " << served << " at " << clock.elapsed() << " ms)";
    }
    ++served;
  }
  EXPECT_TRUE(keyed.waitForEvents(static_cast<size_t>(served)));
  const std::string stats = flood.stop();
  // The flood kept at it: far more connections than the server has places.
  EXPECT_GT(FloodProcess::figure(stats, "connections"), 200) << stats;
  if (std::string(mode) == "keyless") {
    EXPECT_GT(FloodProcess::figure(stats, "refused"), 200) << stats;
  }
}

// A server with the real limits: a silent connection holds its place for
// the whole authorisation time.
class LanFloodTest : public LanHostilePeerTest {
 protected:
  QStringList environment() const override { return {}; }
};

TEST_F(LanFloodTest, KeyedClientsGetInWhileTwentyAddressesHoldEveryPlaceSilently) {
  expectKeyedClientsServedDuringFlood(server_->port(), "silent");
}

TEST_F(LanFloodTest, KeyedClientsGetInWhileTwentyAddressesAskWithoutTheKey) {
  expectKeyedClientsServedDuringFlood(server_->port(), "keyless");
}

// A change socket opened by hand, for frames no web-socket library sends.
class RawChangeSocket {
 public:
  explicit RawChangeSocket(int port) {
    socket_.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (!socket_.waitForConnected(5000)) return;
    socket_.write(QByteArray("GET /ws?token=") + kTestKey +
                  " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
                  "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    while (in_.find("\r\n\r\n") == std::string::npos && socket_.waitForReadyRead(5000))
      in_ += socket_.readAll().toStdString();
    const size_t end = in_.find("\r\n\r\n");
    if (end == std::string::npos) return;
    head_ = in_.substr(0, end);
    in_.erase(0, end + 4);
  }

  const std::string& head() const { return head_; }

  // A frame as a client sends it (masked unless told otherwise).
  void send(uint8_t firstByte, const std::string& payload, bool masked = true) {
    sendRaw(clientFrame(firstByte, payload, masked));
  }
  // Sends raw bytes.
  void sendRaw(const std::string& bytes) {
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_.flush();
  }

  // The next frame the server sends (small ones only): its first byte and
  // payload.
  std::optional<std::pair<uint8_t, std::string>> receive() {
    while (in_.size() < 2 || in_.size() < size_t{2} + static_cast<uint8_t>(in_[1])) {
      if (!socket_.waitForReadyRead(3000)) return std::nullopt;
      in_ += socket_.readAll().toStdString();
    }
    const size_t length = static_cast<uint8_t>(in_[1]);
    auto frame = std::make_pair(static_cast<uint8_t>(in_[0]), in_.substr(2, length));
    in_.erase(0, 2 + length);
    return frame;
  }

  bool closedByServer() {
    return socket_.state() == QAbstractSocket::UnconnectedState || socket_.waitForDisconnected(3000);
  }

 private:
  QTcpSocket socket_;
  std::string in_;
  std::string head_;
};

TEST_F(LanHostilePeerTest, AChangeSocketWhoseClientBreaksTheProtocolIsClosed) {
  const std::string protocolError("\x03\xea", 2);   // 1002
  const std::string invalidPayload("\x03\xef", 2);  // 1007
  const struct {
    const char* name;
    uint8_t firstByte;
    std::string payload;
    bool masked;
    std::string closeCode;
  } cases[] = {
      {"text without a mask", 0x81, "hello", false, protocolError},
      {"close without a mask", 0x88, "", false, protocolError},
      {"a reserved bit", 0xc1, "hello", true, protocolError},
      {"a reserved opcode", 0x83, "hello", true, protocolError},
      {"a ping over 125 bytes", 0x89, std::string(126, 'p'), true, protocolError},
      {"a fragmented ping", 0x09, "p", true, protocolError},
      {"a continuation of nothing", 0x80, "more", true, protocolError},
      {"a close with a one-byte code", 0x88, "x", true, protocolError},
      // Close codes that may not be sent are not echoed.
      {"close code 999", 0x88, std::string("\x03\xe7", 2), true, protocolError},
      {"close code 1004", 0x88, std::string("\x03\xec", 2), true, protocolError},
      {"close code 1005", 0x88, std::string("\x03\xed", 2), true, protocolError},
      {"close code 1006", 0x88, std::string("\x03\xee", 2), true, protocolError},
      {"close code 1015", 0x88, std::string("\x03\xf7", 2), true, protocolError},
      {"close code 1016", 0x88, std::string("\x03\xf8", 2), true, protocolError},
      {"close code 2999", 0x88, std::string("\x0b\xb7", 2), true, protocolError},
      {"close code 5000", 0x88, std::string("\x13\x88", 2), true, protocolError},
      {"close code 4999 is echoed", 0x88, std::string("\x13\x87", 2), true, std::string("\x13\x87", 2)},
      // Text must be UTF-8, in messages and close reasons.
      {"text that is not UTF-8", 0x81, "ab\xc3\x28", true, invalidPayload},
      {"a surrogate in text", 0x81, "\xed\xa0\x80", true, invalidPayload},
      {"a close reason that is not UTF-8", 0x88, std::string("\x03\xe8\xff", 3), true, invalidPayload},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawChangeSocket socket(server_->port());
    ASSERT_EQ(socket.head().substr(0, 12), "HTTP/1.1 101");
    socket.send(c.firstByte, c.payload, c.masked);
    const auto close = socket.receive();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->first, 0x88);
    EXPECT_EQ(close->second, c.closeCode);
    EXPECT_TRUE(socket.closedByServer());
  }

  // A message over the cap is refused from its frame's header.
  RawChangeSocket big(server_->port());
  big.sendRaw(std::string("\x81\xff\x00\x00\x00\x00\x00\x10\x00\x00\x12\x34\x56\x78", 14));  // 1 MiB
  const auto tooBig = big.receive();
  ASSERT_TRUE(tooBig);
  EXPECT_EQ(tooBig->second, std::string("\x03\xf1", 2));  // 1009
  EXPECT_TRUE(big.closedByServer());

  // A client that keeps the rules: its handshake is answered as the
  // protocol says, a ping gets its pong, a message is passed over, and its
  // close is answered with its code.
  RawChangeSocket good(server_->port());
  EXPECT_NE(good.head().find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), std::string::npos)
      << good.head();
  good.send(0x01, "h\xc3");  // a text message in two fragments, a letter cut in two
  good.send(0x80, "\xa9llo");
  good.send(0x89, "are you there");
  const auto pong = good.receive();
  ASSERT_TRUE(pong);
  EXPECT_EQ(pong->first, 0x8a);
  EXPECT_EQ(pong->second, "are you there");
  good.send(0x88, std::string("\x03\xe8", 2));  // 1000
  const auto closed = good.receive();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->first, 0x88);
  EXPECT_EQ(closed->second, std::string("\x03\xe8", 2));
  EXPECT_TRUE(good.closedByServer());
}

TEST_F(LanHostilePeerTest, EveryFailedAttemptToOpenTheChangeSocketIsLogged) {
  server_->kill();
  LogCapture log;
  WatchingClient client(server_->port());
  client.client.connect();
  EXPECT_TRUE(waitUntil([&] {
    return log.lines().filter("LanClient: WS connect error: Connection refused").size() >= 3;
  })) << log.lines().join("\n").toStdString();
  EXPECT_EQ(client.client.status(), LanConnectionStatus::reconnecting);
  client.client.disconnect();
}

}  // namespace
}  // namespace sorvanta::testing
