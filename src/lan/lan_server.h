// LanServer: on the PC in server mode, serves this PC's boxes to the
// client PCs (lan_api.h) and keeps a change socket open to each of them,
// over which it sends a change event after every write, whether the write
// came from a client or from this PC's own pages through the data layer
// (notifyChange).
//
// The server answers on the one event loop; a write a client sends is made
// on the box store directly, not through the data layer. It needs a LAN
// key and never starts without one. It caps the open connections (in all
// and per peer address), closes a connection after a refused request and
// one that is idle or not authorised in time (see LanHttpServer), caps the
// change sockets and what one may send (clients send nothing that matters;
// it is ignored), closes a change socket whose client breaks the protocol
// (an unmasked frame, for one), and drops one that stops answering its
// pings.
//
// Log lines: "LanServer: started on port <port>", "LanServer: stopped",
// and one line per request naming the method, the path without its query,
// and the status (logging category "sorvanta.lan.requests"). Neither the
// key nor a token is ever logged.
#ifndef SORVANTA_LAN_LAN_SERVER_H_
#define SORVANTA_LAN_LAN_SERVER_H_

#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/local_query.h"
#include "lan/change_socket.h"
#include "lan/lan_api.h"
#include "lan/lan_event.h"
#include "lan/lan_http_server.h"

namespace sorvanta {

class LanServer : public QObject {
  Q_OBJECT

 public:
  struct Options {
    // Every IPv4 interface; tests bind the loopback address.
    QHostAddress address = QHostAddress::AnyIPv4;
    LanHttpServer::Limits limits;
    int maxChangeSockets = 64;
    // What one incoming change-socket message may hold.
    quint64 maxIncomingMessageBytes = 64 * 1024;
    // Every this often each change socket is pinged; one that has not
    // answered the previous ping is dropped. 0: no pings.
    int pingIntervalMs = 30'000;
  };

  explicit LanServer(QObject* parent = nullptr);
  ~LanServer() override;

  // The process-wide server that the LAN role starts and stops.
  static LanServer& instance();

  void setOptions(Options options) { options_ = std::move(options); }
  const Options& options() const { return options_; }
  // The boxes served; the default opens them as the data layer does on the
  // process-wide engine.
  void setBoxOpener(BoxOpener opener) { opener_ = std::move(opener); }

  // Listens on the options' address at port (0: a free port) with the LAN
  // key, and logs "LanServer: started on port <port>". Returns the port.
  // Throws std::invalid_argument for an empty key and std::runtime_error
  // when the port cannot be bound (nothing then runs). Stops a running
  // server first.
  quint16 start(quint16 port, const std::string& key);
  // Closes the server and its open connections at once, closes every
  // change socket (a normal close) and logs "LanServer: stopped". A server
  // that does not run is left alone, without a log line.
  void stop();
  bool isRunning() const { return http_ != nullptr; }
  quint16 port() const;

  // Sends the event to every change socket, encoded once; a socket whose
  // send fails is dropped after the pass. No socket: nothing happens.
  void broadcast(const LanEvent& event);
  // broadcast, when this PC runs in server mode (LanService::isServer); the
  // data layer's change listener.
  void notifyChange(const LanEvent& event);

  int changeSockets() const { return static_cast<int>(clients_.size()); }

 signals:
  void changeSocketsChanged();

 private:
  struct Client {
    std::unique_ptr<ChangeSocket> socket;
    bool answered = true;  // the last ping was answered
  };

  void onSocketConnected(std::unique_ptr<ChangeSocket> socket);
  void drop(ChangeSocket* socket);
  void pingClients();

  Options options_;
  BoxOpener opener_;
  std::unique_ptr<LanApi> api_;
  std::unique_ptr<LanHttpServer> http_;
  std::map<ChangeSocket*, Client> clients_;
  QTimer pings_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_SERVER_H_
