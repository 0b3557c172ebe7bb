#include "printing/discovery/network_link.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

#include <QCoroSignal>

namespace sorvanta::discovery {

// Wakes a waiting coroutine at every event of a socket and when its
// deadline passes; the coroutine then looks at the socket again. Signals
// only arrive while the coroutine waits (one thread, one event loop), so
// none is lost between two looks.
class SocketWaiter : public QObject {
  Q_OBJECT

 public:
  explicit SocketWaiter(QTcpSocket& socket) {
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &SocketWaiter::woke);
    connect(&socket, &QAbstractSocket::stateChanged, this, &SocketWaiter::woke);
    connect(&socket, &QAbstractSocket::errorOccurred, this, &SocketWaiter::woke);
    connect(&socket, &QIODevice::bytesWritten, this, &SocketWaiter::woke);
  }

  void startDeadline(std::chrono::milliseconds ms) { deadline_.start(ms); }
  bool expired() const { return !deadline_.isActive(); }

  QCoro::Task<void> next() { co_await qCoro(this, &SocketWaiter::woke); }

 signals:
  void woke();

 private:
  QTimer deadline_;
};

namespace {

bool validTarget(const QString& host, int port) {
  return !host.trimmed().isEmpty() && port >= 1 && port <= 65535;
}

}  // namespace

NetworkConnection::NetworkConnection(NetworkTimeouts timeouts)
    : timeouts_(timeouts),
      socket_(std::make_unique<QTcpSocket>()),
      waiter_(std::make_unique<SocketWaiter>(*socket_)) {}

NetworkConnection::~NetworkConnection() {
  waiter_.reset();
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
}

QCoro::Task<std::unique_ptr<NetworkConnection>> NetworkConnection::open(
    QString host, int port, NetworkTimeouts timeouts) {
  if (!validTarget(host, port)) co_return std::unique_ptr<NetworkConnection>();
  std::unique_ptr<NetworkConnection> link(new NetworkConnection(timeouts));
  QTcpSocket& socket = *link->socket_;
  SocketWaiter& waiter = *link->waiter_;
  waiter.startDeadline(timeouts.connect);
  socket.connectToHost(host.trimmed(), static_cast<quint16>(port));
  while (socket.state() != QAbstractSocket::ConnectedState) {
    if (socket.state() == QAbstractSocket::UnconnectedState || waiter.expired()) {
      co_return std::unique_ptr<NetworkConnection>();
    }
    co_await waiter.next();
  }
  co_return link;
}

bool NetworkConnection::isOpen() const {
  return socket_->state() == QAbstractSocket::ConnectedState;
}

QCoro::Task<void> NetworkConnection::sendAndClose(QByteArray bytes) {
  QTcpSocket& socket = *socket_;
  SocketWaiter& waiter = *waiter_;
  if (!isOpen()) throw NetworkPrintError("The printer closed the connection before the print");
  if (socket.write(bytes) != bytes.size()) {
    socket.abort();
    throw NetworkPrintError("Cannot write to the printer");
  }
  // Every wait must see progress within the write time-out.
  while (socket.bytesToWrite() > 0) {
    const qint64 pending = socket.bytesToWrite();
    waiter.startDeadline(timeouts_.write);
    while (socket.bytesToWrite() == pending &&
           socket.state() == QAbstractSocket::ConnectedState && !waiter.expired()) {
      co_await waiter.next();
    }
    if (socket.state() != QAbstractSocket::ConnectedState) {
      throw NetworkPrintError("The printer closed the connection before every byte was written");
    }
    if (socket.bytesToWrite() == pending) {
      socket.abort();
      throw NetworkPrintError("Writing to the printer timed out");
    }
  }
  socket.disconnectFromHost();
  waiter.startDeadline(timeouts_.write);
  while (socket.state() != QAbstractSocket::UnconnectedState && !waiter.expired()) {
    co_await waiter.next();
  }
  if (socket.state() != QAbstractSocket::UnconnectedState) socket.abort();
}

QCoro::Task<void> sendTcp(QString host, int port, QByteArray bytes, NetworkTimeouts timeouts) {
  if (!validTarget(host, port)) throw NetworkPrintError("No valid printer address or port");
  std::unique_ptr<NetworkConnection> link = co_await NetworkConnection::open(host, port, timeouts);
  if (!link) {
    throw NetworkPrintError("Cannot connect to " + host.toStdString() + ":" + std::to_string(port));
  }
  co_await link->sendAndClose(std::move(bytes));
}

}  // namespace sorvanta::discovery

#include "network_link.moc"
