// What the LAN benchmarks share: the application object, waiting on the
// event loop, and a LAN server in its own process on 127.0.0.1 with its
// data folder in a temporary folder under LAN_BENCH_DIR (default: the
// system's temporary folder).
#ifndef SORVANTA_BENCH_LAN_LAN_BENCH_SUPPORT_H_
#define SORVANTA_BENCH_LAN_LAN_BENCH_SUPPORT_H_

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace lanbench {

inline constexpr char kKey[] = "bench0123456789abcdef0123456789ab";

inline void ensureApplication() {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 1;
    static char name[] = "lan-bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }
}

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  ensureApplication();
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

inline QString benchFolder() {
  const QByteArray base = qgetenv("LAN_BENCH_DIR");
  return (base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base)) + "/lan-bench-XXXXXX";
}

// The p-th fraction of v (0.5: the median).
inline double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A LAN server program (tests/lan/lan_server_process.cc) in a child
// process, with environment settings of its own ("NAME=value").
class ServerProcess {
 public:
  explicit ServerProcess(const QStringList& env = {}) {
    ensureApplication();
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port_ = probe.serverPort();
    probe.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_LOGGING_RULES", "sorvanta.lan.requests.debug=false");
    for (const QString& pair : env) environment.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral(LAN_SERVER_PROCESS), {dir_.path(), QString::number(port_), kKey});
    std::string out;
    ready_ = waitUntil([&] {
      out += process_.readAllStandardOutput().toStdString();
      return out.find("READY") != std::string::npos;
    });
  }
  ~ServerProcess() {
    process_.kill();
    process_.waitForFinished();
  }
  bool ready() const { return ready_; }
  int port() const { return port_; }
  // Sends one command line (lan_server_process.cc: a put or a delete
  // through the server's own data layer); whether it answered DONE.
  bool command(const std::string& line) {
    process_.write((line + "\n").c_str(), static_cast<qint64>(line.size() + 1));
    std::string out;
    waitUntil([&] {
      out += process_.readAllStandardOutput().toStdString();
      return out.find('\n') != std::string::npos;
    }, 60000);
    return out.rfind("DONE", 0) == 0;
  }
  // A line of the process's /proc status in megabytes ("VmRSS", "VmHWM").
  double memoryMb(const char* field) const {
    QFile status(QString("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
      if (line.startsWith(field)) return line.mid(line.indexOf(':') + 1).trimmed().split(' ')[0].toDouble() / 1024;
    }
    return 0;
  }

 private:
  QTemporaryDir dir_{benchFolder()};
  QProcess process_;
  int port_ = 0;
  bool ready_ = false;
};

}  // namespace lanbench

#endif  // SORVANTA_BENCH_LAN_LAN_BENCH_SUPPORT_H_
