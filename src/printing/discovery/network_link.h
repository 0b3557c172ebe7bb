// Raw bytes to a network receipt printer over TCP (port 9100 on most).
// Both operations bound every wait: the connection must open within the
// connect time-out, and a write must make progress within the write
// time-out.
#ifndef SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_
#define SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_

#include <QByteArray>
#include <QString>

#include <QCoroTask>
#include <chrono>
#include <stdexcept>

namespace sorvanta::discovery {

struct NetworkTimeouts {
  std::chrono::milliseconds connect{5000};
  std::chrono::milliseconds write{10000};
};

class NetworkPrintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a connection to host:port opens within the connect time-out; the
// connection is closed again at once.
QCoro::Task<bool> probeTcp(QString host, int port, NetworkTimeouts timeouts);

// Sends all of `bytes` on a new connection and closes it. Completes only
// when every byte was handed to the network; throws NetworkPrintError when
// the host or port is invalid, the connection does not open, a write stalls
// past the write time-out, or the connection ends first.
QCoro::Task<void> sendTcp(QString host, int port, QByteArray bytes, NetworkTimeouts timeouts);

}  // namespace sorvanta::discovery

#endif  // SORVANTA_PRINTING_DISCOVERY_NETWORK_LINK_H_
