// Helpers of the LAN tests: waiting on the event loop, a free loopback
// port, a LAN server in its own process, the events a client receives, and
// raw HTTP exchanges. Every connection goes to 127.0.0.1 only.
#ifndef SORVANTA_TESTS_LAN_LAN_TEST_SUPPORT_H_
#define SORVANTA_TESTS_LAN_LAN_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/await_task.h"
#include "lan/lan_client.h"
#include "lan/lan_event.h"
#include "store/vorn.h"

namespace sorvanta::testing {

inline const char kTestKey[] = "0123456789abcdef0123456789abcdef";

// The box `name` of engine, opened in memory (empty) on first use.
inline std::shared_ptr<vorn::Box> memoryBox(vorn::Vorn& engine, const std::string& name) {
  if (engine.isOpen(name)) return engine.box(name);
  vorn::BoxOptions inMemory;
  inMemory.memoryBytes.emplace();
  return engine.openBox(name, inMemory);
}

// Runs the event loop until done() holds or timeoutMs pass; whether it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  ensureApplication();
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return true;
}

// Runs the event loop for ms.
inline void spin(int ms) {
  waitUntil([] { return false; }, ms);
}

// A TCP port on 127.0.0.1 that nothing listens on right now.
inline int freeLoopbackPort() {
  QTcpServer probe;
  EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  return probe.serverPort();
}

// The LAN server program (LAN_SERVER_PROCESS: lan_server_process.cc, or
// another program that speaks as it does) in a child process.
class ServerProcess {
 public:
  ServerProcess(QString documents, int port, std::string key = kTestKey)
      : documents_(std::move(documents)), port_(port), key_(std::move(key)) {}
  ~ServerProcess() { kill(); }

  // Starts the process and waits for its "READY" line.
  bool start(const QStringList& env = {}) {
    ensureApplication();
    stdout_.clear();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "sorvanta.lan.requests.debug=true");
    for (const QString& pair : env) environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process_.setProcessEnvironment(environment);
    QStringList args{documents_, QString::number(port_)};
    if (!key_.empty()) args << QString::fromStdString(key_);
    process_.start(QStringLiteral(LAN_SERVER_PROCESS), args);
    if (!process_.waitForStarted(5000)) return false;
    return waitUntil([&] {
      stdout_ += process_.readAllStandardOutput().toStdString();
      return stdout_.find("READY") != std::string::npos || process_.state() == QProcess::NotRunning;
    }, 10000) && stdout_.find("READY") != std::string::npos;
  }

  // Sends one command line and waits for its "DONE" or "ERROR" answer.
  std::string command(const std::string& line) {
    stdout_.clear();
    process_.write((line + "\n").c_str());
    waitUntil([&] {
      stdout_ += process_.readAllStandardOutput().toStdString();
      return stdout_.find('\n') != std::string::npos;
    });
    return stdout_;
  }

  // Ends the process at once, as a pulled plug would.
  void kill() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished(5000);
  }

  // Everything the process wrote to its standard error so far.
  std::string logText() {
    log_ += process_.readAllStandardError().toStdString();
    return log_;
  }

  int port() const { return port_; }
  const QString& documents() const { return documents_; }
  QString databaseDir() const { return documents_ + "/Sorvanta/database/vorn"; }

 private:
  QString documents_;
  int port_;
  std::string key_;
  QProcess process_;
  std::string stdout_;
  std::string log_;
};

// A client pointed at 127.0.0.1:port, with short delays, and the events
// it received.
class WatchingClient {
 public:
  explicit WatchingClient(int port, const std::string& key = kTestKey) {
    LanClient::Options options;
    options.reconnectDelayMs = 200;
    options.keepAliveIntervalMs = 0;
    client.setOptions(options);
    client.configure("127.0.0.1", port, key);
    QObject::connect(&client, &LanClient::eventReceived,
                     [this](const LanEvent& event) { events.push_back(event); });
  }
  bool connectAndWait() {
    client.connect();
    return waitUntil([&] { return client.status() == LanConnectionStatus::connected; });
  }
  bool waitForEvents(size_t n, int timeoutMs = 5000) {
    return waitUntil([&] { return events.size() >= n; }, timeoutMs);
  }

  LanClient client;
  std::vector<LanEvent> events;
};

struct RawReply {
  int status = 0;   // 0: no reply
  std::string body;
  bool closed = false;  // the server closed the connection after the reply
};

// Sends bytes on a new connection to 127.0.0.1:port and reads one reply;
// with checkClose, also waits a moment to see whether the server closes.
// Blocking: only for a server in another process.
inline RawReply rawExchange(int port, const std::string& bytes, bool checkClose = false,
                            int timeoutMs = 5000) {
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  RawReply reply;
  if (!socket.waitForConnected(timeoutMs)) return reply;
  socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
  std::string in;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    if (socket.waitForReadyRead(100)) in += socket.readAll().toStdString();
    const size_t end = in.find("\r\n\r\n");
    if (end != std::string::npos) {
      const size_t lengthAt = in.find("Content-Length: ");
      const size_t length = lengthAt == std::string::npos ? 0 : std::stoul(in.substr(lengthAt + 16));
      if (in.size() >= end + 4 + length) {
        reply.status = std::stoi(in.substr(9, 3));
        reply.body = in.substr(end + 4, length);
        break;
      }
    }
    if (socket.state() != QAbstractSocket::ConnectedState) break;
  }
  if (reply.status != 0 && checkClose)
    reply.closed = socket.state() != QAbstractSocket::ConnectedState || socket.waitForDisconnected(300);
  return reply;
}

// The body of a reply sent in chunks (what follows its head), or none when
// the chunks are malformed or the last one has not come.
inline std::optional<std::string> dechunked(std::string_view chunks) {
  std::string out;
  while (true) {
    const size_t lineEnd = chunks.find("\r\n");
    if (lineEnd == std::string_view::npos) return std::nullopt;
    size_t size = 0;
    const std::string sizeText(chunks.substr(0, lineEnd));
    if (std::sscanf(sizeText.c_str(), "%zx", &size) != 1) return std::nullopt;
    chunks.remove_prefix(lineEnd + 2);
    if (size == 0) return chunks == "\r\n" ? std::optional<std::string>(out) : std::nullopt;
    if (chunks.size() < size + 2 || chunks.substr(size, 2) != "\r\n") return std::nullopt;
    out += chunks.substr(0, size);
    chunks.remove_prefix(size + 2);
  }
}

// Every file of a folder with its size.
inline std::map<std::string, qint64> folderSnapshot(const QString& folder) {
  std::map<std::string, qint64> out;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
    out[info.fileName().toStdString()] = info.size();
  return out;
}

// The request that opens a change socket with the test key.
inline std::string upgradeRequest(const std::string& key = kTestKey) {
  return "GET /ws?token=" + key +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n"
         "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

// A frame as a client sends it: FIN and opcode in firstByte, masked
// unless told otherwise.
inline std::string clientFrame(uint8_t firstByte, const std::string& payload, bool masked = true) {
  std::string frame(1, static_cast<char>(firstByte));
  const char maskBit = masked ? '\x80' : '\0';
  if (payload.size() < 126) {
    frame += static_cast<char>(maskBit | static_cast<char>(payload.size()));
  } else {
    frame += static_cast<char>(maskBit | 126);
    frame += static_cast<char>(payload.size() >> 8);
    frame += static_cast<char>(payload.size() & 0xff);
  }
  if (!masked) return frame + payload;
  const char mask[4] = {'\x12', '\x34', '\x56', '\x78'};
  frame.append(mask, 4);
  for (size_t i = 0; i < payload.size(); ++i) frame += static_cast<char>(payload[i] ^ mask[i % 4]);
  return frame;
}

// A client connection made with plain POSIX calls, for what Qt's sockets
// do not do: choose the source address, close only the sending side, or
// not read at all. Non-blocking: its waits run the event loop, so the
// server may live in this process.
class RawPeer {
 public:
  // receiveBuffer > 0 shrinks the system's receive buffer, so that a peer
  // that does not read stops taking bytes early.
  explicit RawPeer(int port, const char* from = "127.0.0.1", int receiveBuffer = 0) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0) ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from, &local.sin_addr);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << from;
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server);
  }
  ~RawPeer() { ::close(fd_); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  // Sends every byte, running the event loop while the system takes no
  // more; false when the connection failed or the time ran out.
  bool send(std::string_view bytes, int timeoutMs = 5000) {
    return waitUntil([&] {
      const ssize_t n = trySend(bytes);
      if (n < 0) return true;
      bytes.remove_prefix(static_cast<size_t>(n));
      return bytes.empty();
    }, timeoutMs) && bytes.empty() && !failed_;
  }
  // Sends what the system takes now: the number of bytes, or -1 when the
  // connection failed.
  ssize_t trySend(std::string_view bytes) {
    const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n >= 0) return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN) return 0;
    failed_ = true;
    return -1;
  }
  void shutdownSending() { ::shutdown(fd_, SHUT_WR); }

  // Reads what has arrived into received(); false once the server has
  // closed or the connection failed.
  bool readNow() {
    char chunk[65536];
    while (true) {
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n > 0) {
        received_.append(chunk, static_cast<size_t>(n));
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTCONN))
        return true;
      ended_ = true;  // 0: the server closed; anything else: reset or failed
      return false;
    }
  }
  // Runs the event loop, reading, until the received bytes hold text.
  bool waitFor(std::string_view text, int timeoutMs = 5000) {
    return waitUntil([&] {
      readNow();
      return received_.find(text) != std::string::npos || ended_;
    }, timeoutMs) && received_.find(text) != std::string::npos;
  }
  // Runs the event loop, reading, until the server has closed.
  bool waitForEnd(int timeoutMs = 5000) {
    return waitUntil([&] { return !readNow(); }, timeoutMs);
  }
  // Upgrades to a change socket; true when the server answered 101.
  bool upgrade(const std::string& key = kTestKey) {
    if (!send(upgradeRequest(key)) || !waitFor("\r\n\r\n")) return false;
    const bool switched = received_.rfind("HTTP/1.1 101", 0) == 0;
    received_.erase(0, received_.find("\r\n\r\n") + 4);
    return switched;
  }

  std::string& received() { return received_; }
  bool ended() const { return ended_; }

 private:
  int fd_ = -1;
  std::string received_;
  bool ended_ = false;
  bool failed_ = false;
};

#ifdef LAN_FLOOD_PROCESS
// Devices without the key flooding a server (lan_flood_process.cc), in a
// child process: from 127.0.0.<first> on, <sockets> connections from each
// of <addresses> addresses, silent or sending keyless requests.
class FloodProcess {
 public:
  FloodProcess(int port, const char* mode, int first, int addresses, int sockets)
      : args_{QString::number(port), QString::fromLatin1(mode), QString::number(first),
              QString::number(addresses), QString::number(sockets)} {}
  ~FloodProcess() {
    process_.kill();
    process_.waitForFinished(5000);
  }

  // Starts the flood and waits until every connection was started.
  bool start() {
    ensureApplication();
    process_.start(QStringLiteral(LAN_FLOOD_PROCESS), args_);
    if (!process_.waitForStarted(5000)) return false;
    return waitUntil([&] {
      out_ += process_.readAllStandardOutput().toStdString();
      return out_.find("READY") != std::string::npos || process_.state() == QProcess::NotRunning;
    }) && out_.find("READY") != std::string::npos;
  }

  // Stops the flood: its figures, "connections=<n> refused=<n> busy=<n>".
  std::string stop() {
    process_.write("quit\n");
    process_.waitForFinished(5000);
    out_ += process_.readAllStandardOutput().toStdString();
    const size_t at = out_.find("connections=");
    return at == std::string::npos ? std::string() : out_.substr(at);
  }

  // One figure of what stop() gave.
  static long figure(const std::string& stats, const std::string& name) {
    const size_t at = stats.find(name + "=");
    return at == std::string::npos ? -1 : std::stol(stats.substr(at + name.size() + 1));
  }

 private:
  QStringList args_;
  QProcess process_;
  std::string out_;
};
#endif  // LAN_FLOOD_PROCESS

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_LAN_LAN_TEST_SUPPORT_H_
