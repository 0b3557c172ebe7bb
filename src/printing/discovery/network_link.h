// Raw bytes to a network receipt printer over TCP (port 9100 on most).
// Every wait is bounded: a connection must open within the connect
// time-out, and a write must make progress within the write time-out.
#ifndef SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_
#define SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_

#include <QByteArray>
#include <QString>

#include <QCoroTask>
#include <chrono>
#include <memory>
#include <stdexcept>

class QTcpSocket;

namespace sorvanta::discovery {

struct NetworkTimeouts {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds write{10000};
};

class NetworkPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SocketWaiter;

// One connection to a network printer, held from its opening until the
// last byte sent on it has been handed to the network. A printer thus sees
// exactly one connection per print, never an empty one before it.
class NetworkConnection {
 public:
  ~NetworkConnection();
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;

  // A connection to host:port opened within the connect time-out; null when
  // the host or port is invalid or the connection does not open.
  static QCoro::Task<std::unique_ptr<NetworkConnection>> open(QString host, int port,
                                                              NetworkTimeouts timeouts);

  // Still connected (the printer may have closed an idle connection).
  bool isOpen() const;

  // Sends all of `bytes`, then closes the connection. Completes only when
  // every byte was handed to the network; throws NetworkPrintError when a
  // write stalls past the write time-out or the connection ends first.
  // Call once.
  QCoro::Task<void> sendAndClose(QByteArray bytes);

 private:
  explicit NetworkConnection(NetworkTimeouts timeouts);

  NetworkTimeouts timeouts_;
  std::unique_ptr<QTcpSocket> socket_;
  std::unique_ptr<SocketWaiter> waiter_;
};

// Opens a connection and sends all of `bytes` on it (NetworkConnection);
// throws NetworkPrintError also when the host or port is invalid or the
// connection does not open.
QCoro::Task<void> sendTcp(QString host, int port, QByteArray bytes, NetworkTimeouts timeouts);

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_
