#include "lan/lan_client.h"

#include <QCoroNetworkReply>
#include <QDebug>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebSocket>

#include <memory>

#include "data/json_codec.h"
#include "data/offline_db.h"
#include "data/query.h"
#include "lan/lan_event_json.h"
#include "lan/lan_key.h"

namespace sorvanta {
namespace {

struct DeleteLater {
  void operator()(QObject* object) const { object->deleteLater(); }
};

std::string text(const QByteArray& bytes) { return std::string(bytes.constData(), static_cast<size_t>(bytes.size())); }

// The reply's body read as a list of maps with text keys.
std::vector<vorn::Map> decodeList(const QByteArray& body, const char* operation) {
  const vorn::Value list = decodeJson(text(body));
  if (!list.isList())
    throw QueryTypeError(std::string("LanClient.") + operation + ": the reply is not a list");
  std::vector<vorn::Map> out;
  out.reserve(list.asList().size());
  for (const vorn::Value& item : list.asList()) out.push_back(copyRecordMap(item));
  return out;
}

QNetworkRequest makeRequest(const QUrl& url, const std::string& key, int timeoutMs, bool json) {
  QNetworkRequest request(url);
  request.setRawHeader("Authorization", QByteArray("Bearer ") + QByteArray::fromStdString(key));
  if (json) request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setTransferTimeout(timeoutMs);
  // The key goes to the configured host only.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  return request;
}

}  // namespace

LanClient::LanClient(QObject* parent) : QObject(parent) {
  network_.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
  reconnectTimer_.setSingleShot(true);
  QObject::connect(&reconnectTimer_, &QTimer::timeout, this, &LanClient::openSocket);
  QObject::connect(&keepAliveTimer_, &QTimer::timeout, this, &LanClient::keepAlive);
}

LanClient::~LanClient() {
  autoReconnect_ = false;
  if (socket_ != nullptr) {
    socket_->disconnect(this);
    socket_->abort();
    delete socket_;
  }
}

LanClient& LanClient::instance() {
  static LanClient client;
  return client;
}

void LanClient::configure(const std::string& host, int port, const std::string& key) {
  host_ = host;
  port_ = port;
  key_ = key;
}

QUrl LanClient::apiUrl(const std::string& box, const std::string* key, const QString& query) const {
  QString path = QStringLiteral("/api/") + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(box)));
  if (key != nullptr)
    path += QLatin1Char('/') + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(*key)));
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(QString::fromStdString(host_));
  url.setPort(port_);
  url.setPath(path, QUrl::StrictMode);
  if (!query.isEmpty()) url.setQuery(query);
  return url;
}

QCoro::Task<LanClient::Reply> LanClient::send(const char* operation, const char* method,
                                              const QUrl& url, const QByteArray* body) {
  if (!url.isValid() || url.host().isEmpty())
    throw LanClientError(std::string("LanClient.") + operation + ": the server address is not valid", 0);
  const QNetworkRequest request = makeRequest(url, key_, options_.requestTimeoutMs, true);
  std::unique_ptr<QNetworkReply, DeleteLater> reply(
      body != nullptr ? network_.sendCustomRequest(request, method, *body)
           : network_.sendCustomRequest(request, method));
  co_await reply.get();
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) {
    const std::string reason =
        reply->error() == QNetworkReply::OperationCanceledError
            ? "no reply within " + std::to_string(options_.requestTimeoutMs) + " ms"
            : redactLanKey(reply->errorString().toStdString(), key_);
    throw LanClientError(std::string("LanClient.") + operation + ": " + reason, 0);
  }
  co_return Reply{.status = status.toInt(), .body = reply->readAll()};
}

void LanClient::checkResponse(const Reply& reply, const char* operation) {
  if (reply.status == 200) return;
  throw LanClientError(std::string("LanClient.") + operation + " failed [" +
                           std::to_string(reply.status) + "]: " + text(reply.body),
                       reply.status);
}

QCoro::Task<LanProbe> LanClient::probe(std::string host, int port, std::string key) {
  QUrl url;
  url.setScheme(QStringLiteral("http"));
  url.setHost(QString::fromStdString(host), QUrl::StrictMode);
  url.setPort(port);
  url.setPath(QStringLiteral("/ping"));
  if (!url.isValid() || url.host().isEmpty() || port < 1 || port > 65535) co_return LanProbe::unreachable;
  const QNetworkRequest request = makeRequest(url, key, options_.pingTimeoutMs, false);
  std::unique_ptr<QNetworkReply, DeleteLater> reply(network_.get(request));
  co_await reply.get();
  switch (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()) {
    case 200:
      co_return LanProbe::answered;
    case 403:
      co_return LanProbe::keyRefused;
    default:
      co_return LanProbe::unreachable;
  }
}

QCoro::Task<bool> LanClient::ping(std::string host, int port, std::string key) {
  const LanProbe outcome = co_await probe(std::move(host), port, std::move(key));
  co_return outcome == LanProbe::answered;
}

// Each call builds its address and body as named locals before it waits:
// gcc 12 destroys a temporary made inside a co_await expression twice.

QCoro::Task<std::vector<vorn::Map>> LanClient::getAll(std::string box) {
  const QUrl url = apiUrl(box);
  const Reply reply = co_await send("getAll", "GET", url, nullptr);
  checkResponse(reply, "getAll");
  co_return decodeList(reply.body, "getAll");
}

QCoro::Task<std::optional<vorn::Map>> LanClient::get(std::string box, std::string key) {
  const QUrl url = apiUrl(box, &key);
  const Reply reply = co_await send("get", "GET", url, nullptr);
  if (reply.status == 404) co_return std::nullopt;
  checkResponse(reply, "get");
  co_return decodeJsonMap(text(reply.body));
}

QCoro::Task<> LanClient::put(std::string box, std::string key, vorn::Map value) {
  const QUrl url = apiUrl(box, &key);
  const QByteArray body = QByteArray::fromStdString(encodeJson(value));
  const Reply reply = co_await send("put", "POST", url, &body);
  checkResponse(reply, "put");
}

QCoro::Task<> LanClient::remove(std::string box, std::string key) {
  const QUrl url = apiUrl(box, &key);
  const Reply reply = co_await send("delete", "DELETE", url, nullptr);
  checkResponse(reply, "delete");
}

QCoro::Task<int64_t> LanClient::count(std::string box) {
  const QUrl url = apiUrl(box, nullptr, QStringLiteral("action=count"));
  const Reply reply = co_await send("count", "GET", url, nullptr);
  checkResponse(reply, "count");
  const vorn::Map map = decodeJsonMap(text(reply.body));
  const vorn::Value* n = map.find(std::string_view("count"));
  if (n == nullptr || !n->isInt())
    throw QueryTypeError("LanClient.count: the reply holds no integer \"count\"");
  co_return n->asInt();
}

QCoro::Task<std::vector<vorn::Map>> LanClient::paginate(std::string box, int64_t limit) {
  const QUrl url =
      apiUrl(box, nullptr, QStringLiteral("action=paginate&page=1&limit=") + QString::number(limit));
  const Reply reply = co_await send("paginate", "GET", url, nullptr);
  checkResponse(reply, "paginate");
  co_return decodeList(reply.body, "paginate");
}

QCoro::Task<> LanClient::write(std::vector<RecordWrite> writes) {
  QUrl url = apiUrl("batch");
  url.setPath(QStringLiteral("/batch"));
  const QByteArray body = QByteArray::fromStdString(encodeRecordWrites(writes));
  const Reply reply = co_await send("batch", "POST", url, &body);
  if (reply.status == 409) {
    std::optional<WriteConflict> conflict;
    try {
      conflict = decodeWriteConflict(text(reply.body));
    } catch (const std::exception&) {
      // Not the conflict body: reported as any failed request.
    }
    if (conflict) throw *conflict;
  }
  checkResponse(reply, "batch");
}

QCoro::Task<std::optional<vorn::Map>> LanClient::serverRead(std::string box, std::string action,
                                                            vorn::Map body) {
  const QUrl url = apiUrl(box, nullptr, QStringLiteral("action=") + QString::fromStdString(action));
  const QByteArray json = QByteArray::fromStdString(encodeJson(body));
  const Reply reply = co_await send("serverRead", "POST", url, &json);
  // A server of an earlier version answers a read it does not know so.
  if (reply.status == 400 && reply.body.contains("Unknown action")) co_return std::nullopt;
  checkResponse(reply, "serverRead");
  co_return decodeJsonMap(text(reply.body));
}

QCoro::Task<std::vector<vorn::Map>> LanClient::query(std::string box, vorn::Map body) {
  const QUrl url = apiUrl(box, nullptr, QStringLiteral("action=query"));
  const QByteArray json = QByteArray::fromStdString(encodeJson(body));
  const Reply reply = co_await send("query", "POST", url, &json);
  checkResponse(reply, "query");
  co_return decodeList(reply.body, "query");
}

// The change socket.

void LanClient::connect() {
  autoReconnect_ = true;
  if (socket_ != nullptr) return;  // open, or being opened
  openSocket();
}

void LanClient::disconnect() {
  autoReconnect_ = false;
  resyncOnConnect_ = false;
  reconnectTimer_.stop();
  forgetSocket(true);
  setStatus(LanConnectionStatus::disconnected);
}

void LanClient::openSocket() {
  reconnectTimer_.stop();
  forgetSocket(false);
  QUrl url;
  url.setScheme(QStringLiteral("ws"));
  url.setHost(QString::fromStdString(host_));
  url.setPort(port_);
  url.setPath(QStringLiteral("/ws"));
  url.setQuery(QStringLiteral("token=") +
               QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(key_))));
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  socket->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
  socket->setMaxAllowedIncomingMessageSize(options_.maxIncomingMessageBytes);
  socket->setMaxAllowedIncomingFrameSize(options_.maxIncomingMessageBytes);
  socket_ = socket;
  socketOpen_ = false;
  QObject::connect(socket, &QWebSocket::connected, this, &LanClient::onSocketConnected);
  QObject::connect(socket, &QWebSocket::textMessageReceived, this, &LanClient::onMessage);
  QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [] {
    qDebug().noquote() << "LanClient: WS message parse error: a message of bytes, not text";
  });
  QObject::connect(socket, &QWebSocket::pong, this, [this] { pongPending_ = false; });
  // A socket that fails to open reports its end before its error (a
  // refused connection, for one): whichever comes first tells the error.
  auto ended = [this, socket] {
    if (!socketOpen_) {
      const QString reason = socket->error() == QAbstractSocket::UnknownSocketError
                                 ? QStringLiteral("the connection ended before it was established")
                                 : socket->errorString();
      qDebug().noquote() << "LanClient: WS connect error:"
                         << QString::fromStdString(redactLanKey(reason.toStdString(), key_));
    }
    socketLost();
  };
  QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, ended);
  QObject::connect(socket, &QWebSocket::disconnected, this, ended);
  if (!url.isValid()) {
    qDebug().noquote() << "LanClient: WS connect error: the server address is not valid";
    socketLost();
    return;
  }
  socket->open(url);
}

void LanClient::onSocketConnected() {
  socketOpen_ = true;
  pongPending_ = false;
  if (options_.keepAliveIntervalMs > 0) keepAliveTimer_.start(options_.keepAliveIntervalMs);
  setStatus(LanConnectionStatus::connected);
  if (resyncOnConnect_) {
    resyncOnConnect_ = false;
    for (const std::string& box : OfflineDB::boxNames())
      emit eventReceived(LanEvent{.event = LanEventType::put, .box = box});
  }
}

void LanClient::onMessage(const QString& message) {
  try {
    const vorn::Map map = decodeJsonMap(message.toStdString());
    const LanEvent event = lanEventFromMap(map);
    emit eventReceived(event);
  } catch (const std::exception& e) {
    qDebug().noquote() << "LanClient: WS message parse error:" << e.what();
  }
}

void LanClient::socketLost() {
  forgetSocket(false);  // a failed socket has nothing left to say
  scheduleReconnect();
}

void LanClient::scheduleReconnect() {
  if (!autoReconnect_) return;
  resyncOnConnect_ = true;
  setStatus(LanConnectionStatus::reconnecting);
  reconnectTimer_.start(options_.reconnectDelayMs);
}

void LanClient::forgetSocket(bool closeNormally) {
  keepAliveTimer_.stop();
  if (socket_ == nullptr) return;
  QWebSocket* socket = socket_;
  socket_ = nullptr;
  socketOpen_ = false;
  socket->disconnect(this);
  if (closeNormally && socket->state() == QAbstractSocket::ConnectedState) {
    socket->close();
  } else {
    socket->abort();
  }
  socket->deleteLater();  // it may be inside one of its own signals
}

void LanClient::keepAlive() {
  if (socket_ == nullptr || !socketOpen_) return;
  if (pongPending_) {
    qDebug().noquote() << "LanClient: WS connection lost: no answer to ping";
    socketLost();
    return;
  }
  pongPending_ = true;
  socket_->ping();
}

void LanClient::setStatus(LanConnectionStatus status) {
  if (status == status_) return;
  status_ = status;
  emit statusChanged(status);
}

}  // namespace sorvanta
