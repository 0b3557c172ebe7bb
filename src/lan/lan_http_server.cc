#include "lan/lan_http_server.h"

#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "lan/web_socket_frame.h"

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

// The address a peer is counted under: an IPv4 address in its plain form
// also when it arrived as an IPv6-mapped one.
QString peerKey(const QTcpSocket& socket) {
  QHostAddress address = socket.peerAddress();
  bool isV4 = false;
  const quint32 v4 = address.toIPv4Address(&isV4);
  if (isV4) address = QHostAddress(v4);
  return address.toString();
}

// Whether an upgrade request carries what the handshake needs.
bool isWebSocketHandshake(const HttpRequest& request) {
  return request.header("sec-websocket-version") == "13" &&
         isWebSocketKey(request.header("sec-websocket-key").value_or(""));
}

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
  Connection(LanHttpServer& server, QTcpSocket* socket, QString peer)
      : QObject(&server), server_(server), socket_(socket), peer_(std::move(peer)) {
    ++server_.connections_;
    ++server_.perPeer_[peer_];
    // Replies and change events are small and wanted at once.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { written(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { end(); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { end(); });
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, [this] { end(); });
    // Until a request is let through, the authorisation time counts.
    idle_.start(std::min(server_.limits_.idleTimeoutMs, server_.limits_.authTimeoutMs));
    read();
  }

  ~Connection() override {
    --server_.connections_;
    if (auto it = server_.perPeer_.find(peer_); it != server_.perPeer_.end() && --it->second <= 0)
      server_.perPeer_.erase(it);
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
        const bool first = std::exchange(first_, false);
        if (screen == Screen::kRespond) {
          // A refused request ends its connection: nobody holds one open
          // by asking without the key.
          refusal.closeConnection = true;
          reply(head.request, refusal);
          return;
        }
        if (!authorised_) {
          authorised_ = true;
          idle_.start(server_.limits_.idleTimeoutMs);
        }
        if (screen == Screen::kUpgrade) {
          if (!first || head.bodyBytes > 0 || !isWebSocketHandshake(head.request)) {
            HttpResponse bad = jsonError(400, first ? "malformed web-socket handshake"
                                                    : "a web-socket upgrade must open its connection");
            bad.closeConnection = true;
            reply(head.request, bad);
          } else {
            upgrade(head.request);
          }
          return;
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
    const std::string bytes = response.serialize();
    socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (server_.handlers_.log)
      server_.handlers_.log(request.method.empty() ? "-" : request.method,
                            loggablePath(request.rawPath), response.status);
    // A refusal is small: a peer without the key that does not read it
    // is not waited for long.
    idle_.start(authorised_ || !response.closeConnection ? server_.limits_.idleTimeoutMs : kLingerMs);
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
    const std::string answer =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: " +
        webSocketAccept(*request.header("sec-websocket-key")) + "\r\n\r\n";
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    if (server_.handlers_.log)
      server_.handlers_.log(request.method, loggablePath(request.rawPath), 101);
    if (server_.handlers_.webSocket) {
      server_.handlers_.webSocket(socket, std::move(buffer_));
    } else {
      socket->abort();
      socket->deleteLater();
    }
    end();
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
  QString peer_;
  QTimer idle_;
  bool first_ = true;
  bool authorised_ = false;  // a request was let through
  bool closing_ = false;
  bool halfClosed_ = false;
  qint64 discarded_ = 0;
  bool ended_ = false;
};

LanHttpServer::LanHttpServer(Limits limits, Handlers handlers, QObject* parent)
    : QObject(parent), limits_(limits), handlers_(std::move(handlers)) {
  connect(&tcp_, &QTcpServer::newConnection, this, &LanHttpServer::onNewConnection);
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
    QString peer = peerKey(*socket);
    const auto held = perPeer_.find(peer);
    if (connections_ >= limits_.maxConnections ||
        (held != perPeer_.end() && held->second >= limits_.maxConnectionsPerPeer)) {
      turnAway(socket);
      continue;
    }
    open_.insert(new Connection(*this, socket, std::move(peer)));
  }
}

void LanHttpServer::turnAway(QTcpSocket* socket) {
  HttpResponse busy = jsonError(503, "too many connections");
  busy.closeConnection = true;
  const std::string bytes = busy.serialize();
  socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
  connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
  // A peer that never reads the answer does not keep the socket.
  QTimer::singleShot(kLingerMs, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  socket->disconnectFromHost();
}

}  // namespace sorvanta
