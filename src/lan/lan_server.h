// LanServer: the server PC's side of the shop network. It exposes the local
// boxes to client PCs (lan_api.h) and pushes a change event over each
// client's change socket after every write, both writes clients send and
// writes this PC's own pages make (notifyChange).
//
// Single-threaded, on the event loop; client writes go straight to the box
// store. Without a LAN key it refuses to start. Defences against a hostile
// or broken peer: connection caps overall and per address, where a client
// with the key takes the place of a connection without it, a refused
// request ends its connection, idle and never-authorised connections are
// closed (LanHttpServer); change sockets are capped overall and per address
// (503 before the upgrade), what a client sends on them is size-limited and
// otherwise ignored, a protocol breach (such as an unmasked frame) closes
// the socket, what waits unsent is capped per socket and in all, and a
// socket that does not answer the server's ping is dropped.
//
// Logging: start and stop lines, and one line per request with method,
// path (query stripped) and status under "sorvanta.lan.requests". The key
// and tokens never appear in a log.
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
    // Of one peer address: a client needs one, and a second for a while
    // when it reconnects before the old one is found dead.
    int maxChangeSocketsPerPeer = 4;
    // What one incoming change-socket message may hold.
    quint64 maxIncomingMessageBytes = 64 * 1024;
    // What may wait unsent for one change socket, and for all of them
    // together; beyond it the socket (the one holding the most, for the
    // total) is dropped. Change events are small.
    size_t maxQueuedBytesPerSocket = 1024 * 1024;
    size_t maxQueuedBytesTotal = 16 * 1024 * 1024;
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
  // Bytes waiting unsent on all change sockets.
  size_t queuedEventBytes() const;
  // Bytes of HTTP replies waiting unsent on all connections.
  size_t queuedReplyBytes() const { return http_ ? http_->queuedReplyBytes() : 0; }

 signals:
  void changeSocketsChanged();

 private:
  bool admitChangeSocket(const QString& peer) const;
  void onSocketConnected(std::unique_ptr<ChangeSocket> socket);
  void drop(ChangeSocket* socket);
  void pingClients();
  // Drops the sockets holding the most until all of them together hold no
  // more than the total cap.
  void enforceTotalCap();

  Options options_;
  BoxOpener opener_;
  std::unique_ptr<LanApi> api_;
  std::unique_ptr<LanHttpServer> http_;
  std::map<ChangeSocket*, std::unique_ptr<ChangeSocket>> clients_;
  QTimer pings_;
  QTimer capCheck_;  // enforceTotalCap, once the current event is done
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_SERVER_H_
