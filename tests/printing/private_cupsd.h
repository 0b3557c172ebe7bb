// A print server of the test's own: cupsd in the foreground with its
// configuration, spool and logs in a temporary folder, listening only on a
// Unix socket there, open to every request without authentication. As
// root it runs its jobs as "lp"; as anyone else, as that user.
#ifndef SORVANTA_TESTS_PRINTING_PRIVATE_CUPSD_H_
#define SORVANTA_TESTS_PRINTING_PRIVATE_CUPSD_H_

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace sorvanta::testing {

class PrivateCupsd {
 public:
  PrivateCupsd() = default;
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;
  ~PrivateCupsd() { stop(); }

  // Starts cupsd and waits until it answers; false (with `error()`) when
  // it cannot.
  bool start() {
    if (!dir_.isValid()) return fail(QStringLiteral("no temporary folder"));
    const QString cupsd = findProgram(QStringLiteral("cupsd"));
    if (cupsd.isEmpty()) return fail(QStringLiteral("cupsd is not installed (package cups-daemon)"));
    for (const char* sub : {"spool", "cache", "state", "log", "tmp"}) {
      QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    }
    const QString d = dir_.path();
    write(QStringLiteral("cupsd.conf"),
          QStringLiteral("Listen %1\n"
                         "LogLevel info\n"
                         "Browsing Off\n"
                         "WebInterface No\n"
                         "DefaultAuthType None\n"
                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                         "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                         "  </Limit>\n</Policy>\n")
              .arg(socketPath()));
    QString files = QStringLiteral(
                        "ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                        "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                        "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                        .arg(d);
    // Only root may change users: run the backends as "lp" like the
    // system's server does. Anyone else runs everything as themselves.
    if (::geteuid() == 0) files += QStringLiteral("User lp\nGroup lp\n");
    write(QStringLiteral("cups-files.conf"), files);

    process_.setProgram(cupsd);
    process_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"),
                           QStringLiteral("-s"), d + QStringLiteral("/cups-files.conf")});
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start();
    if (!process_.waitForStarted(5000)) return fail(QStringLiteral("cupsd did not start"));
    if (!QTest::qWaitFor([&] { return QFileInfo(socketPath()).exists() || process_.state() != QProcess::Running; },
                         10000) ||
        process_.state() != QProcess::Running) {
      return fail(QStringLiteral("cupsd did not listen: ") + QString::fromLocal8Bit(process_.readAll()) +
                  log());
    }
    return true;
  }

  void stop() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(2000);
    }
  }

  QString socketPath() const { return dir_.path() + QStringLiteral("/cups.sock"); }
  QString error() const { return error_; }
  QString log() const {
    QFile f(dir_.path() + QStringLiteral("/log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
  }

  // Runs lpadmin against this server; true on success.
  bool lpadmin(const QStringList& args) {
    const QString program = findProgram(QStringLiteral("lpadmin"));
    if (program.isEmpty()) return fail(QStringLiteral("lpadmin is not installed (package cups-client)"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socketPath());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      return fail(QStringLiteral("lpadmin ") + args.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                  QString::fromLocal8Bit(p.readAll()));
    }
    return true;
  }

  // A raw queue whose device is a TCP listener on this machine.
  bool addRawSocketQueue(const QString& name, quint16 port) {
    return lpadmin({QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                    QStringLiteral("socket://127.0.0.1:%1").arg(port), QStringLiteral("-m"),
                    QStringLiteral("raw")});
  }
  bool deleteQueue(const QString& name) { return lpadmin({QStringLiteral("-x"), name}); }

 private:
  static QString findProgram(const QString& name) {
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty()) {
      path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    }
    return path;
  }

  void write(const QString& name, const QString& text) {
    QFile f(dir_.path() + QLatin1Char('/') + name);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
  }

  bool fail(const QString& why) {
    error_ = why;
    return false;
  }

  QTemporaryDir dir_;
  QProcess process_;
  QString error_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_PRINTING_PRIVATE_CUPSD_H_
