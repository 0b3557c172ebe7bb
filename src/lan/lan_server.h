// LanServer: the server PC's side of the shop network. It exposes the local
// boxes to client PCs (lan_api.h) and pushes a change event over each
// client's change socket after every write, both writes clients send and
// writes this PC's own pages make (notifyChange).
//
// Single-threaded, on the event loop; client writes go straight to the box
// store. Without a LAN key it refuses to start. Defences against a hostile
// or broken peer: connection caps overall and per address, a refused
// request ends its connection, idle and never-authorised connections are
// closed (LanHttpServer), change sockets are capped and what a client sends
// on them is size-limited and otherwise ignored, a protocol breach (such as
// an unmasked frame) closes the socket, and a socket that stops answering
// pings is dropped.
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
