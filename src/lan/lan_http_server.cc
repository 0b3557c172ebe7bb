#include "lan/lan_http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <sys/socket.h>

#include <stdexcept>
#include <string>

namespace sorvanta {
namespace {

// Replies wait in the socket while the peer does not read them; past this
// many bytes no further request of that connection is answered until they
// drain.
constexpr qint64 kMaxPendingReplyBytes = 4 * 1024 * 1024;
// How long a closing connection waits for the peer to close its side.
constexpr int kLingerMs = 2000;
// What the buffer may hold beyond one request of the largest size.
constexpr size_t kReadAhead = 64 * 1024;

// The path as the request log shows it: printable ASCII only.
std::string loggablePath(const std::string& path) {
  std::string out = path.empty() ? "-" : path;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x21 || u > 0x7e) c = '?';
  }
  return out;
}

}  // namespace

// One accepted TCP connection: reads requests, answers them in order, and
// goes away when the connection ends, fails, idles or is upgraded.
class LanHttpServer::Connection : public QObject {
 public:
  Connection(LanHttpServer& server, QTcpSocket* socket)
      : QObject(&server), server_(server), socket_(socket) {
    ++server_.connections_;
    // Replies and change events are small and wanted at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The first request stays in the socket until it is known not to be a
    // web-socket upgrade, so the web-socket server can read it again.
    socket_->startTransaction();
    connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { written(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { end(); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { end(); });
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] { end(); });
    idle_.start(server_.limits_.idleTimeoutMs);
    read();
  }

  ~Connection() override {
    --server_.connections_;
    server_.open_.erase(this);
    if (socket_ != nullptr) {
      socket_->disconnect(this);
      socket_->abort();
      socket_->deleteLater();
    }
  }

 private:
  const HttpLimits& limits() const { return server_.limits_.http; }

  void read() {
    if (!closing_) {
      process();
      return;
    }
    // Closing: what the peer still sends is read and dropped, so that the
    // close does not reset the connection before the reply is read.
    discarded_ += socket_->skip(socket_->bytesAvailable());
    if (discarded_ > static_cast<qint64>(cap())) end();
  }

  void written() {
    if (!closing_) {
      process();
    } else if (socket_->bytesToWrite() == 0) {
      finishClosing();
    }
  }

  // Moves what the socket holds into the buffer, up to one request's worth
  // beyond what is already there.
  size_t cap() const { return limits().maxHeadBytes + limits().maxBodyBytes + kReadAhead; }

  void pull() {
    if (socket_ == nullptr || buffer_.size() >= cap() || socket_->bytesAvailable() == 0) return;
    const QByteArray bytes = socket_->read(static_cast<qint64>(cap() - buffer_.size()));
    buffer_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
  }

  void process() {
    while (socket_ != nullptr && !closing_) {
      pull();
      if (socket_->bytesToWrite() > kMaxPendingReplyBytes) {
        // A peer that sends requests without reading the replies: wait for
        // bytesWritten, unless it keeps sending far beyond one request.
        if (socket_->bytesAvailable() > static_cast<qint64>(2 * cap())) end();
        return;
      }
      if (!head_) {
        RequestHead head = parseRequestHead(buffer_, limits());
        if (head.outcome == RequestHead::Outcome::kIncomplete) return;
        if (head.outcome == RequestHead::Outcome::kRefused) {
          reply(head.request, head.refusal);
          return;
        }
        buffer_.erase(0, head.headBytes);
        HttpResponse refusal;
        const Screen screen = server_.handlers_.screen(head.request, &refusal);
        if (first_) {
          first_ = false;
          if (screen == Screen::kUpgrade) {
            upgrade(head.request);
            return;
          }
          socket_->commitTransaction();
        }
        if (screen == Screen::kUpgrade) {
          reply(head.request, jsonError(400, "a web-socket upgrade must open its connection"));
          return;
        }
        if (screen == Screen::kRespond) {
          // A body that was announced is not read: the connection ends.
          if (head.bodyBytes > 0) refusal.closeConnection = true;
          reply(head.request, refusal);
          continue;
        }
        head_ = std::move(head);
      }
      if (buffer_.size() < head_->bodyBytes) return;
      HttpRequest request = std::move(head_->request);
      request.body = buffer_.substr(0, head_->bodyBytes);
      buffer_.erase(0, head_->bodyBytes);
      head_.reset();
      reply(request, server_.handlers_.handle(request));
    }
  }

  void reply(const HttpRequest& request, HttpResponse response) {
    if (!request.keepAlive) response.closeConnection = true;
    if (socket_->isTransactionStarted()) socket_->commitTransaction();
    const std::string bytes = response.serialize();
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (server_.handlers_.log)
      server_.handlers_.log(request.method.empty() ? "-" : request.method,
                            loggablePath(request.rawPath), response.status);
    idle_.start(server_.limits_.idleTimeoutMs);
    if (response.closeConnection) {
      closing_ = true;
      buffer_.clear();
      if (socket_->bytesToWrite() == 0) finishClosing();  // else once written
    }
  }

  void upgrade(const HttpRequest& request) {
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    socket->rollbackTransaction();
    if (server_.handlers_.log)
      server_.handlers_.log(request.method, loggablePath(request.rawPath), 101);
    server_.webSockets_.handleConnection(socket);
    deleteLater();
  }

  // The reply is written: no more is sent, and the peer has a moment to
  // read it and close its side.
  void finishClosing() {
    if (halfClosed_) return;
    halfClosed_ = true;
    ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
    idle_.start(kLingerMs);
    read();
  }

  void end() {
    if (ended_) return;
    ended_ = true;
    idle_.stop();
    deleteLater();
  }

  LanHttpServer& server_;
  QTcpSocket* socket_;
  std::string buffer_;
  std::optional<RequestHead> head_;  // a request whose body is awaited
  QTimer idle_;
  bool first_ = true;
  bool closing_ = false;
  bool halfClosed_ = false;
  qint64 discarded_ = 0;
  bool ended_ = false;
};

LanHttpServer::LanHttpServer(Limits limits, Handlers handlers, QObject* parent)
    : QObject(parent),
      limits_(limits),
      handlers_(std::move(handlers)),
      webSockets_(QStringLiteral("Sorvanta"), QWebSocketServer::NonSecureMode) {
  webSockets_.setHandshakeTimeout(limits_.handshakeTimeoutMs);
  connect(&tcp_, &QTcpServer::newConnection, this, &LanHttpServer::onNewConnection);
  connect(&webSockets_, &QWebSocketServer::newConnection, this, [this] {
    while (webSockets_.hasPendingConnections()) {
      std::unique_ptr<QWebSocket> socket(webSockets_.nextPendingConnection());
      if (handlers_.webSocket) handlers_.webSocket(std::move(socket));
    }
  });
}

LanHttpServer::~LanHttpServer() { close(); }

void LanHttpServer::listen(const QHostAddress& address, quint16 port) {
  if (!tcp_.listen(address, port))
    throw std::runtime_error(tcp_.errorString().toStdString());
}

void LanHttpServer::close() {
  tcp_.close();
  while (!open_.empty()) delete *open_.begin();
}

void LanHttpServer::onNewConnection() {
  while (QTcpSocket* socket = tcp_.nextPendingConnection()) {
    if (connections_ >= limits_.maxConnections) {
      HttpResponse busy = jsonError(503, "too many connections");
      busy.closeConnection = true;
      const std::string bytes = busy.serialize();
      socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
      socket->disconnectFromHost();
      continue;
    }
    open_.insert(new Connection(*this, socket));
  }
}

}  // namespace sorvanta
