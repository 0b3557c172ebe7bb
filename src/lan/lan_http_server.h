// LanHttpServer: the HTTP/1.1 transport of the LAN server, on one
// QTcpServer and the event loop.
//
// It reads each request under fixed limits (head size, body size), asks
// the screening step about the head before it reads a body, so a refused
// caller never gets to send one, answers requests one after another on a
// keep-alive connection, and hands a web-socket upgrade, which must be the
// first request of its connection, to its QWebSocketServer. It caps the
// open connections (beyond the cap a newcomer gets 503 and is closed) and
// closes a connection that has not completed a request within the idle
// time, a slow sender included. Every reply is logged through the request
// log with the method, the path without its query, and the status.
#ifndef SORVANTA_LAN_LAN_HTTP_SERVER_H_
#define SORVANTA_LAN_LAN_HTTP_SERVER_H_

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QWebSocketServer>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "lan/http_message.h"

class QTcpSocket;
class QWebSocket;

namespace sorvanta {

class LanHttpServer : public QObject {
  Q_OBJECT

 public:
  struct Limits {
    HttpLimits http;
    int maxConnections = 64;       // open HTTP connections
    int idleTimeoutMs = 30'000;    // to complete a request, from the last reply
    int handshakeTimeoutMs = 10'000;
  };

  enum class Screen { kProceed, kUpgrade, kRespond };
  struct Handlers {
    // Before the body is read: kRespond ends the request with *reply;
    // kUpgrade hands the connection to the web-socket server.
    std::function<Screen(const HttpRequest& head, HttpResponse* reply)> screen;
    // The whole request: the reply.
    std::function<HttpResponse(const HttpRequest& request)> handle;
    // A web socket whose upgrade succeeded; the receiver owns it.
    std::function<void(std::unique_ptr<QWebSocket> socket)> webSocket;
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

  Limits limits_;
  Handlers handlers_;
  QTcpServer tcp_;
  QWebSocketServer webSockets_;
  int connections_ = 0;
  std::set<Connection*> open_;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_HTTP_SERVER_H_
