// LanHttpServer: the HTTP/1.1 transport of the LAN server, on one
// QTcpServer and the event loop.
//
// It reads each request under fixed limits (head size, body size), asks
// the screening step about the head before it reads a body, so a refused
// caller never gets to send one, answers requests one after another on a
// keep-alive connection, and answers a web-socket upgrade, which must be
// the first request of its connection, handing the connection over.
//
// A peer without the key cannot keep others out: a refused request (the
// screening step's answer, or a malformed request) closes its connection;
// a connection that has not sent a request the screening step lets through
// within the authorisation time is closed; and besides the cap on all open
// connections (beyond it a newcomer gets 503 and is closed) each peer
// address may hold only a few. A connection that has not completed a
// request within the idle time, a slow sender included, is closed too.
// Every reply is logged through the request log with the method, the path
// without its query, and the status.
#ifndef SORVANTA_LAN_LAN_HTTP_SERVER_H_
#define SORVANTA_LAN_LAN_HTTP_SERVER_H_

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "lan/http_message.h"

class QTcpSocket;

namespace sorvanta {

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
    // A connection whose web-socket upgrade was answered (101), with the
    // bytes that followed the upgrade request; the receiver owns it.
    std::function<void(QTcpSocket* socket, std::string pending)> webSocket;
    // One line per reply; path is the target without its query.
    std::function<void(const std::string& method, const std::string& path, int status)> log;
  };

  LanHttpServer(Limits limits, Handlers handlers, QObject* parent = nullptr);
  ~LanHttpServer() override;

  // Listens on address:port (0: a free port). Throws std::runtime_error
  // with the system's reason when it cannot.
  void listen(const QHostAddress& address, quint16 port);
  quint16 port() const { return tcp_.serverPort(); }
  bool isListening() const { return tcp_.isListening(); }
  // Stops listening and drops every open HTTP connection at once.
  void close();

  int openConnections() const { return connections_; }

 private:
  class Connection;
  void onNewConnection();
  // Answers 503 and closes a connection that is not taken.
  static void turnAway(QTcpSocket* socket);

  Limits limits_;
  Handlers handlers_;
  QTcpServer tcp_;
  int connections_ = 0;
  std::map<QString, int> perPeer_;  // open connections by peer address
  std::set<Connection*> open_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_HTTP_SERVER_H_
