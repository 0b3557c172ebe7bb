// LanHttpServer: the HTTP/1.1 transport of the LAN server, on one listening
// socket and the event loop.
//
// It reads each request under fixed limits (head size, body size), finding
// the end of a head without reading a byte twice, asks the screening step
// about the head before it reads a body, so a refused caller never gets to
// send one, answers requests one after another on a keep-alive connection
// (also after the peer has closed its sending side), and answers a
// web-socket upgrade, which must be the first request of its connection,
// handing the connection over.
//
// A peer without the key cannot keep others out: a refused request (the
// screening step's answer, or a malformed request) closes its connection;
// a connection that has not sent a request the screening step lets through
// within the authorisation time is closed; each peer address may hold only
// a few connections (one whose peer has closed no longer counts, and
// before a newcomer is turned away the connections that have ended since
// the event loop last looked are let go); and when all places are taken, a newcomer takes the
// place of a connection that has not passed the key check yet (one already
// refused first, else the oldest of the address that holds the most such
// connections), so a client with the key gets in at once. Only when every
// place is held by connections past the key check is a newcomer turned
// away (503). Waiting connections are accepted a batch at a time, so
// devices that connect again as soon as they are dropped cannot keep the
// server from reading the connections it already holds. A connection that
// has not completed a request within the idle time, a slow sender
// included, is closed too. A reply whose body is made piece by piece
// (HttpResponse::pieces) is sent as the peer takes it: what waits unsent
// for one connection stays within a few hundred kilobytes however long the
// body, and a peer that stops reading is closed after the idle time. Every reply is logged through
// the request log with the method, the path without its query, and the status.
#ifndef SORVANTA_LAN_LAN_HTTP_SERVER_H_
#define SORVANTA_LAN_LAN_HTTP_SERVER_H_

#include <QHostAddress>
#include <QObject>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "lan/http_message.h"

class QSocketNotifier;
class QTcpServer;

namespace sorvanta {

class TcpStream;

class LanHttpServer : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    HttpLimits http;
    int maxConnections = 64;        // open HTTP connections
    int maxConnectionsPerPeer = 8;  // of one peer address
    int idleTimeoutMs = 30'000;     // to complete a request, from the last reply
    // From the connection's start to its first request that the screening
    // step lets through.
    int authTimeoutMs = 5'000;
  };

  enum class Screen { kProceed, kUpgrade, kRespond };
  struct Handlers {
    // Before the body is read: kRespond refuses the request with *reply
    // (the connection then closes); kProceed and kUpgrade let it through,
    // kUpgrade as a web-socket upgrade.
    std::function<Screen(const HttpRequest& head, HttpResponse* reply)> screen;
    // The whole request: the reply.
    std::function<HttpResponse(const HttpRequest& request)> handle;
    // Before an upgrade is answered: whether the peer address may open one
    // more web socket. False: 503, and the connection closes.
    std::function<bool(const QString& peer)> admitWebSocket;
    // A connection whose web-socket upgrade was answered (101); the bytes
    // that followed the upgrade request are still in its received bytes.
    // The receiver owns it.
    std::function<void(TcpStream* stream)> webSocket;
    // One line per reply; path is the target without its query.
    std::function<void(const std::string& method, const std::string& path, int status)> log;
  };

  LanHttpServer(Limits limits, Handlers handlers, QObject* parent = nullptr);
  ~LanHttpServer() override;

  // Listens on address:port (0: a free port). Throws std::runtime_error
  // with the system's reason when it cannot.
  void listen(const QHostAddress& address, quint16 port);
  quint16 port() const;
  bool isListening() const;
  // Stops listening and drops every open HTTP connection at once.
  void close();

  int openConnections() const { return connections_; }
  // Bytes of replies waiting unsent on all open connections.
  size_t queuedReplyBytes() const;

 private:
  class Connection;

  // Accepts the connections waiting on the listening socket, a batch per
  // call, so that connections already open are read between batches.
  void acceptWaiting();
  void accept(qintptr descriptor);
  // Open connections of the peer address that count against its cap.
  int placesHeldBy(const QString& peer) const;
  // Reads what the system holds for the open connections of peer (of every
  // peer when null), so that those whose peer has closed learn it, and
  // drops those that have ended.
  void reap(const QString* peer);
  // Frees a place by dropping a connection that has not passed the key
  // check; false when there is none.
  bool makeRoom();
  Connection* pickEvictee() const;
  void markAuthorised(Connection* connection);
  void forget(Connection* connection);
  // Answers 503 and closes a connection that is not taken.
  void turnAway(TcpStream* stream);

  Limits limits_;
  Handlers handlers_;
  std::unique_ptr<QTcpServer> listener_;
  std::unique_ptr<QSocketNotifier> acceptNotifier_;  // while listening
  int connections_ = 0;
  // Open connections by peer address, but for those whose peer has closed.
  std::map<QString, int> perPeer_;
  std::set<Connection*> open_;
  // Connections not past the key check, oldest first, and their number by
  // peer address.
  std::list<Connection*> unchecked_;
  std::map<QString, int> uncheckedPerPeer_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_HTTP_SERVER_H_
