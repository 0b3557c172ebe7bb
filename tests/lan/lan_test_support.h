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

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/await_task.h"
#include "lan/lan_client.h"
#include "lan/lan_event.h"

namespace sorvanta::testing {

inline const char kTestKey[] = "0123456789abcdef0123456789abcdef";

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

// The LAN server program (lan_server_process.cc) in a child process.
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

// Every file of a folder with its size.
inline std::map<std::string, qint64> folderSnapshot(const QString& folder) {
  std::map<std::string, qint64> out;
  for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files))
    out[info.fileName().toStdString()] = info.size();
  return out;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_LAN_LAN_TEST_SUPPORT_H_
