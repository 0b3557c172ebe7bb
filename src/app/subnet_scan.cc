#include "app/subnet_scan.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QNetworkProxy>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <QCoroSignal>

namespace sorvanta {
namespace {

// The attempts on one network, all started at once; finished() once the
// last has ended.
class ProbeBatch : public QObject {
  Q_OBJECT

 public:
  ProbeBatch(const QString& prefix, int port, int timeoutMs) {
    for (int n = 1; n <= 254; ++n) start(prefix + u'.' + QString::number(n), port, timeoutMs);
  }

  bool done() const { return pending_ == 0; }
  const QStringList& found() const { return found_; }

 signals:
  void finished();

 private:
  void start(const QString& host, int port, int timeoutMs) {
    auto* socket = new QTcpSocket(this);
    socket->setProxy(QNetworkProxy::NoProxy);
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);
    ++pending_;
    // Whatever happens first ends the attempt; the others find it ended.
    auto end = [this, socket, timer](bool accepted, const QString& h) {
      if (socket->property("ended").toBool()) return;
      socket->setProperty("ended", true);
      timer->stop();
      if (accepted) found_.append(h);
      socket->abort();
      socket->deleteLater();
      if (--pending_ == 0) emit finished();
    };
    connect(socket, &QTcpSocket::connected, this, [end, host] { end(true, host); });
    connect(socket, &QTcpSocket::errorOccurred, this, [end, host] { end(false, host); });
    connect(timer, &QTimer::timeout, this, [end, host] { end(false, host); });
    timer->start(timeoutMs);
    socket->connectToHost(host, static_cast<quint16>(port));
  }

  int pending_ = 0;
  QStringList found_;
};

}  // namespace

QStringList localIpv4Addresses() {
  QStringList addresses;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback() || ip.isLinkLocal()) {
        continue;
      }
      addresses.append(ip.toString());
    }
  }
  return addresses;
}

QString subnetPrefix(const QString& address) {
  const qsizetype dot = address.lastIndexOf(u'.');
  return dot < 0 ? QString() : address.left(dot);
}

QCoro::Task<QStringList> scanSubnets(QStringList addresses, int port, int timeoutMs) {
  QStringList hosts;
  if (port < 1 || port > 65535) co_return hosts;
  for (const QString& address : addresses) {
    const QString prefix = subnetPrefix(address);
    if (prefix.isEmpty()) continue;
    ProbeBatch batch(prefix, port, timeoutMs);
    if (!batch.done()) co_await qCoro(&batch, &ProbeBatch::finished);
    hosts.append(batch.found());
  }
  co_return hosts;
}

}  // namespace sorvanta

#include "subnet_scan.moc"
