// LanClient: on a PC in client mode, carries every data-layer operation
// and every remote query to the LAN server as an HTTP request, and keeps a
// change socket open to the server whose change events it hands on
// (eventReceived), with the socket's state as status().
//
// Requests carry "Authorization: Bearer <key>" and, with a body,
// "Content-Type: application/json". Every request has a time-out, goes to
// the configured host only (no proxy, redirects not followed), and fails
// with LanClientError: "LanClient.<operation> failed [<status>]: <body>"
// for a reply other than 200 (404 of get gives none), or
// "LanClient.<operation>: <reason>" when no reply came.
//
// The change socket (connect) is kept alive with pings; a socket that
// fails, ends or stops answering is opened again every reconnect delay
// (3 s) until disconnect. After such a reconnection it reports a change of
// every box (a put without key or data), so pages reload what they missed
// while it was away.
//
// Log lines: "LanClient: WS connect error: <error>" and "LanClient: WS
// message parse error: <error>"; neither the key nor the socket address
// is ever logged. Everything runs on the event loop thread.
#ifndef SORVANTA_LAN_LAN_CLIENT_H_
#define SORVANTA_LAN_LAN_CLIENT_H_

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/enums.h"
#include "data/remote_store.h"
#include "lan/lan_event.h"
#include "store/value.h"

class QNetworkReply;
class QWebSocket;

namespace sorvanta {

// A failed LAN request. status() is the HTTP status of the reply, or 0
// when none came (no connection, time-out, a reply that is not HTTP).
class LanClientError : public std::runtime_error {
 public:
  LanClientError(const std::string& message, int status)
      : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// What the ping of a server found.
enum class LanProbe {
  answered,    // status 200: the server runs and took the key
  keyRefused,  // status 403: a LAN server answered but refused the key
  unreachable  // anything else: no server, no answer in time, another reply
};

class LanClient : public QObject, public RemoteStore {
  Q_OBJECT

 public:
  struct Options {
    int requestTimeoutMs = 10'000;   // every API request
    int pingTimeoutMs = 5'000;       // ping
    int reconnectDelayMs = 3'000;
    // Every this often the change socket is pinged; one that has not
    // answered the previous ping is taken for lost. 0: no pings.
    int keepAliveIntervalMs = 10'000;
    quint64 maxIncomingMessageBytes = 16 * 1024 * 1024;
  };

  explicit LanClient(QObject* parent = nullptr);
  ~LanClient() override;

  // The process-wide client that the LAN role configures.
  static LanClient& instance();

  void setOptions(Options options) { options_ = options; }

  // Points the client at the server: the API base
  // "http://<host>:<port>/api" and the change socket "/ws" with the key as
  // its token.
  void configure(const std::string& host, int port, const std::string& key);

  // GET "http://<host>:<port>/ping" with the key, within the ping
  // time-out: true only for status 200; false for any other status, a
  // time-out, no connection, or an address that does not parse.
  QCoro::Task<bool> ping(std::string host, int port, std::string key);
  // The same ping, telling a refused key from a server that cannot be
  // reached.
  QCoro::Task<LanProbe> probe(std::string host, int port, std::string key);

  // Opens the change socket with automatic reconnection; a socket open or
  // being opened is kept.
  void connect();
  // Closes the change socket and stops reconnecting; the status becomes
  // disconnected.
  void disconnect();

  LanConnectionStatus status() const { return status_; }

  // RemoteStore: the data layer's operations on the server.
  QCoro::Task<std::vector<vorn::Map>> getAll(std::string box) override;
  QCoro::Task<std::optional<vorn::Map>> get(std::string box, std::string key) override;
  QCoro::Task<> put(std::string box, std::string key, vorn::Map value) override;
  QCoro::Task<> remove(std::string box, std::string key) override;
  QCoro::Task<int64_t> count(std::string box) override;
  QCoro::Task<std::vector<vorn::Map>> paginate(std::string box, int64_t limit) override;
  QCoro::Task<std::vector<vorn::Map>> query(std::string box, vorn::Map body) override;
  // POST "/api/<box>?action=<action>": none for the 400 "Unknown action"
  // of a server that knows no such read.
  QCoro::Task<std::optional<vorn::Map>> serverRead(std::string box, std::string action,
                                                   vorn::Map body) override;
  // POST "/batch": throws WriteConflict for the server's 409 (a condition
  // failed, nothing written), LanClientError for any other failure.
  QCoro::Task<> write(std::vector<RecordWrite> writes) override;

 signals:
  // Setting the status it holds emits nothing.
  void statusChanged(sorvanta::LanConnectionStatus status);
  void eventReceived(const sorvanta::LanEvent& event);

 private:
  struct Reply {
    int status = 0;
    QByteArray body;
  };
  // Sends one API request (body: none when null) and waits for its reply;
  // throws LanClientError when no HTTP reply came. url and body must live
  // until the task completes.
  QCoro::Task<Reply> send(const char* operation, const char* method, const QUrl& url,
                          const QByteArray* body);
  // The reply check: 200 passes, anything else throws.
  static void checkResponse(const Reply& reply, const char* operation);
  QUrl apiUrl(const std::string& box, const std::string* key = nullptr,
              const QString& query = {}) const;

  void openSocket();
  void onSocketConnected();
  void onMessage(const QString& message);
  // The current socket failed or ended: forget it and try again later.
  void socketLost();
  void scheduleReconnect();
  void forgetSocket(bool closeNormally);
  void keepAlive();
  void setStatus(LanConnectionStatus status);

  Options options_;
  QNetworkAccessManager network_;
  std::string host_;
  int port_ = 0;
  std::string key_;
  QWebSocket* socket_ = nullptr;
  bool socketOpen_ = false;  // socket_ is established
  bool autoReconnect_ = false;
  bool resyncOnConnect_ = false;
  bool pongPending_ = false;
  QTimer reconnectTimer_;
  QTimer keepAliveTimer_;
  LanConnectionStatus status_ = LanConnectionStatus::disconnected;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_CLIENT_H_
