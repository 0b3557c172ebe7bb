#include "lan/lan_http_connection.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "lan/web_socket_frame.h"

namespace sorvanta {
namespace {

// Replies wait in the connection while the peer does not read them; past
// this many bytes no further request of that connection is answered until
// they drain.
constexpr size_t kMaxPendingReplyBytes = 4 * 1024 * 1024;
// What the buffer may hold beyond one request of the largest size.
constexpr size_t kReadAhead = 64 * 1024;
// A body made piece by piece that ends within this many bytes goes out with
// its length, as any other reply; a longer one is sent a piece at a time
// whenever less than this waits unsent for the peer.
constexpr size_t kInlineBodyBytes = 256 * 1024;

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

LanHttpServer::Connection::Connection(LanHttpServer& server, TcpStream* stream)
    : QObject(&server),
      server_(server),
      stream_(stream),
      peer_(stream->peer()),
      reader_(server.limits_.http) {
  stream_->setParent(this);
  stream_->setReceiveLimit(limits().maxHeadBytes + limits().maxBodyBytes + kReadAhead);
  ++server_.connections_;
  ++server_.perPeer_[peer_];
  server_.unchecked_.push_back(this);
  ++server_.uncheckedPerPeer_[peer_];
  connect(stream_, &TcpStream::readyRead, this, [this] { process(); });
  connect(stream_, &TcpStream::bytesSent, this, [this] { process(); });
  connect(stream_, &TcpStream::ended, this, [this] { end(); });
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { end(); });
  // Until a request is let through, the authorisation time counts.
  idle_.start(std::min(server_.limits_.idleTimeoutMs, server_.limits_.authTimeoutMs));
}

LanHttpServer::Connection::~Connection() {
  --server_.connections_;
  leavePeerPlace();
  server_.forget(this);
  server_.open_.erase(this);
}

void LanHttpServer::Connection::poll() {
  if (stream_ == nullptr) return;
  stream_->readNow();
  process();
}

void LanHttpServer::Connection::process() {
  // A peer that has closed its side may still get the replies to what it
  // sent, but no longer holds one of its address's places.
  if (stream_ != nullptr && stream_->peerClosed()) leavePeerPlace();
  while (stream_ != nullptr && stream_->isOpen() && !closing_ && !ended_) {
    // A reply still being sent comes before the next request.
    if (streaming_) {
      sendPieces();
      if (streaming_) return;
      continue;
    }
    // A peer that sends requests without reading the replies waits for
    // them to drain (bytesSent).
    if (stream_->queued() > kMaxPendingReplyBytes) return;
    if (!head_) {
      RequestHead head = reader_.read(stream_->received());
      if (head.outcome == RequestHead::Outcome::kIncomplete) {
        // Nothing more will come: what was answered is sent, then the
        // connection closes.
        if (stream_->peerClosed()) closeAfterReplies();
        return;
      }
      if (head.outcome == RequestHead::Outcome::kRefused) {
        reply(head.request, head.refusal);
        return;
      }
      stream_->consume(head.headBytes);
      reader_.reset();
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
        server_.markAuthorised(this);
        idle_.start(server_.limits_.idleTimeoutMs);
      }
      if (screen == Screen::kUpgrade) {
        if (!first || head.bodyBytes > 0 || !isWebSocketHandshake(head.request)) {
          HttpResponse bad =
              jsonError(400, first ? "malformed web-socket handshake"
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
    const std::string_view in = stream_->received();
    if (in.size() < head_->bodyBytes) {
      if (stream_->peerClosed()) closeAfterReplies();  // the body will never be whole
      return;
    }
    HttpRequest request = std::move(head_->request);
    request.body = std::string(in.substr(0, head_->bodyBytes));
    stream_->consume(head_->bodyBytes);
    head_.reset();
    reply(request, server_.handlers_.handle(request));
  }
}

void LanHttpServer::Connection::reply(const HttpRequest& request, HttpResponse response) {
  if (!request.keepAlive) response.closeConnection = true;
  if (response.pieces) {
    replyInPieces(request, std::move(response));
    return;
  }
  stream_->write(response.serialize());
  logReply(request, response.status);
  idle_.start(server_.limits_.idleTimeoutMs);
  if (response.closeConnection) closeAfterReplies();
}

void LanHttpServer::Connection::logReply(const HttpRequest& request, int status) const {
  if (server_.handlers_.log)
    server_.handlers_.log(request.method.empty() ? "-" : request.method,
                          loggablePath(request.rawPath), status);
}

void LanHttpServer::Connection::replyInPieces(const HttpRequest& request, HttpResponse response) {
  BodyPieces pieces = std::move(response.pieces);
  response.pieces = nullptr;
  std::string body;
  bool more = true;
  try {
    while (more && body.size() < kInlineBodyBytes) more = pieces(body);
  } catch (const std::exception& e) {
    reply(request, jsonError(500, e.what()));
    return;
  }
  if (!more) {
    response.body = std::move(body);
    reply(request, std::move(response));
    return;
  }
  const bool chunked = request.http11;
  stream_->write(response.streamedHead(chunked));
  stream_->write(chunked ? bodyChunk(body) : body);
  logReply(request, response.status);
  idle_.start(server_.limits_.idleTimeoutMs);
  streaming_ = Streaming{.pieces = std::move(pieces),
                         .chunked = chunked,
                         .closeAfter = response.closeConnection || !chunked};
  sendLater();
}

void LanHttpServer::Connection::sendPieces() {
  size_t made = 0;  // in this turn of the event loop
  while (streaming_ && stream_->queued() < kInlineBodyBytes) {
    if (made >= kInlineBodyBytes) {
      sendLater();
      return;
    }
    std::string piece;
    bool more = false;
    try {
      more = streaming_->pieces(piece);
    } catch (const std::exception&) {
      streaming_.reset();
      stream_->abort();
      return;
    }
    made += piece.size();
    if (!stream_->write(streaming_->chunked ? bodyChunk(piece) : piece)) {
      streaming_.reset();
      return;
    }
    idle_.start(server_.limits_.idleTimeoutMs);
    if (more) continue;
    if (streaming_->chunked) stream_->write(kLastChunk);
    const bool close = streaming_->closeAfter;
    streaming_.reset();
    if (close) closeAfterReplies();
  }
}

void LanHttpServer::Connection::sendLater() {
  if (sendPending_) return;
  sendPending_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sendPending_ = false;
        process();
      },
      Qt::QueuedConnection);
}

void LanHttpServer::Connection::closeAfterReplies() {
  closing_ = true;
  head_.reset();
  idle_.start(kHttpLingerMs + 100);  // the stream's own linger ends it first
  stream_->closeGracefully(kHttpLingerMs);
}

void LanHttpServer::Connection::upgrade(const HttpRequest& request) {
  if (!server_.handlers_.admitWebSocket || !server_.handlers_.admitWebSocket(peer_)) {
    HttpResponse busy = jsonError(503, "too many change sockets");
    busy.closeConnection = true;
    reply(request, busy);
    return;
  }
  const std::string answer =
      "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Accept: " +
      webSocketAccept(*request.header("sec-websocket-key")) + "\r\n\r\n";
  TcpStream* stream = std::exchange(stream_, nullptr);
  stream->disconnect(this);
  stream->setParent(nullptr);
  stream->write(answer);
  if (server_.handlers_.log)
    server_.handlers_.log(request.method, loggablePath(request.rawPath), 101);
  if (server_.handlers_.webSocket) {
    server_.handlers_.webSocket(stream);
  } else {
    stream->deleteLater();
  }
  end();
}

void LanHttpServer::Connection::end() {
  if (ended_) return;
  ended_ = true;
  leavePeerPlace();
  idle_.stop();
  deleteLater();
}

void LanHttpServer::Connection::leavePeerPlace() {
  if (!holdsPeerPlace_) return;
  holdsPeerPlace_ = false;
  if (auto it = server_.perPeer_.find(peer_); it != server_.perPeer_.end() && --it->second <= 0)
    server_.perPeer_.erase(it);
}

}  // namespace sorvanta
