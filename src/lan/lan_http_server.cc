#include "lan/lan_http_server.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "lan/tcp_stream.h"
#include "lan/web_socket_frame.h"

namespace sorvanta {
namespace {

// Replies wait in the connection while the peer does not read them; past
// this many bytes no further request of that connection is answered until
// they drain.
constexpr size_t kMaxPendingReplyBytes = 4 * 1024 * 1024;
// How long a closing connection waits for the peer to close its side.
constexpr int kLingerMs = 2000;
// What the buffer may hold beyond one request of the largest size.
constexpr size_t kReadAhead = 64 * 1024;
// How many connections the pool reads from before it drops one of them
// for a newcomer (a request already waiting may pass the key check).
constexpr int kEvictionPolls = 8;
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

constexpr int kListenBacklog = 4096;
// After the system refuses to accept (out of descriptors or memory), the
// next try waits this long.
constexpr int kAcceptRetryMs = 100;

// One accepted TCP connection: reads requests, answers them in order, and
// goes away when the connection ends, fails, idles or is upgraded.
class LanHttpServer::Connection : public QObject {
 public:
  Connection(LanHttpServer& server, TcpStream* stream)
      : QObject(&server), server_(server), stream_(stream), peer_(stream->peer()),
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

  ~Connection() override {
    --server_.connections_;
    leavePeerPlace();
    server_.forget(this);
    server_.open_.erase(this);
  }

  const QString& peer() const { return peer_; }
  bool authorised() const { return authorised_; }
  size_t queued() const { return stream_ != nullptr ? stream_->queued() : 0; }
  // Refused, or ended: it only waits to go.
  bool finished() const { return closing_ || ended_; }
  // Nothing is left to do: the connection has ended or was handed over,
  // and only waits for the event loop to let it go.
  bool over() const { return ended_ || stream_ == nullptr || !stream_->isOpen(); }

  // Reads what the system already holds and answers it; a closing
  // connection learns whether its peer has closed too.
  void poll() {
    if (stream_ == nullptr) return;
    stream_->readNow();
    process();
  }

 private:
  const HttpLimits& limits() const { return server_.limits_.http; }

  void process() {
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

  void reply(const HttpRequest& request, HttpResponse response) {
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

  void logReply(const HttpRequest& request, int status) const {
    if (server_.handlers_.log)
      server_.handlers_.log(request.method.empty() ? "-" : request.method,
                            loggablePath(request.rawPath), status);
  }

  // A reply whose body is made as it is sent. A body that ends within its
  // first stretch goes out whole with its length; a longer one in chunks
  // (or, to an HTTP/1.0 peer, to the end of the connection), a piece at a
  // time as the peer takes them. A body that fails before anything is sent
  // is answered 500.
  void replyInPieces(const HttpRequest& request, HttpResponse response) {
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
    sendPieces();
  }

  // Sends the next pieces of the body being streamed while less than a
  // stretch waits unsent; the last one ends the reply. A body that cannot
  // be finished ends the connection: the peer sees it cut short.
  void sendPieces() {
    while (streaming_ && stream_->queued() < kInlineBodyBytes) {
      std::string piece;
      bool more = false;
      try {
        more = streaming_->pieces(piece);
      } catch (const std::exception&) {
        streaming_.reset();
        stream_->abort();
        return;
      }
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

  // What is queued is sent, then the connection closes; a peer that does
  // not take it is not waited for beyond the linger time.
  void closeAfterReplies() {
    closing_ = true;
    head_.reset();
    idle_.start(kLingerMs + 100);  // the stream's own linger ends it first
    stream_->closeGracefully(kLingerMs);
  }

  void upgrade(const HttpRequest& request) {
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

  void end() {
    if (ended_) return;
    ended_ = true;
    leavePeerPlace();
    idle_.stop();
    deleteLater();
  }

  // Stops counting against the peer's address; once only.
  void leavePeerPlace() {
    if (!holdsPeerPlace_) return;
    holdsPeerPlace_ = false;
    if (auto it = server_.perPeer_.find(peer_); it != server_.perPeer_.end() && --it->second <= 0)
      server_.perPeer_.erase(it);
  }

  LanHttpServer& server_;
  TcpStream* stream_;  // a child; none once handed over
  QString peer_;
  RequestHeadReader reader_;
  std::optional<RequestHead> head_;  // a request whose body is awaited
  QTimer idle_;
  bool first_ = true;
  bool authorised_ = false;  // a request was let through
  bool closing_ = false;
  bool ended_ = false;
  bool holdsPeerPlace_ = true;  // counted in perPeer_
  // The reply whose body is being sent piece by piece.
  struct Streaming {
    BodyPieces pieces;
    bool chunked = true;
    bool closeAfter = false;
  };
  std::optional<Streaming> streaming_;
};

LanHttpServer::LanHttpServer(Limits limits, Handlers handlers, QObject* parent)
    : QObject(parent), limits_(limits), handlers_(std::move(handlers)),
      listener_(std::make_unique<QTcpServer>()) {}

LanHttpServer::~LanHttpServer() { close(); }

void LanHttpServer::listen(const QHostAddress& address, quint16 port) {
  // Devices that connect again and again as fast as they can fill a short
  // queue of connections not yet accepted; the system then drops a
  // client's new connection and retries it seconds later. A long queue
  // keeps room for it until the loop accepts (the system caps the size).
  listener_->setListenBacklogSize(kListenBacklog);
  if (!listener_->listen(address, port))
    throw std::runtime_error(listener_->errorString().toStdString());
  // The listening socket's own accepting takes every waiting connection
  // before it returns to the event loop, and devices that connect again as
  // soon as a place is freed keep it there for seconds while no connection
  // already open is read. Connections are taken here instead, a batch per
  // turn of the loop (acceptWaiting).
  listener_->pauseAccepting();
  acceptNotifier_ = std::make_unique<QSocketNotifier>(listener_->socketDescriptor(), QSocketNotifier::Read);
  connect(acceptNotifier_.get(), &QSocketNotifier::activated, this, &LanHttpServer::acceptWaiting);
}

quint16 LanHttpServer::port() const { return listener_->serverPort(); }

bool LanHttpServer::isListening() const { return listener_->isListening(); }

void LanHttpServer::close() {
  acceptNotifier_.reset();  // before its descriptor closes
  listener_->close();
  while (!open_.empty()) delete *open_.begin();
}

void LanHttpServer::acceptWaiting() {
  const int listening = static_cast<int>(listener_->socketDescriptor());
  // At most a pool's worth of newcomers per turn; the loop reads the open
  // connections before the next batch.
  const int batch = std::max(limits_.maxConnections, 1);
  const QPointer<LanHttpServer> alive(this);
  for (int taken = 0; taken < batch;) {
    const int descriptor = ::accept4(listening, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (descriptor >= 0) {
      ++taken;
      accept(descriptor);
      if (!alive || !acceptNotifier_) return;  // a handler closed the server
      continue;
    }
    // A connection reset while it waited is gone; the next one may be fine.
    if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      // Out of descriptors or memory: the waiting connections stay queued
      // and are tried again a little later, without spinning the loop.
      QSocketNotifier* notifier = acceptNotifier_.get();
      notifier->setEnabled(false);
      QTimer::singleShot(kAcceptRetryMs, notifier, [notifier] { notifier->setEnabled(true); });
    }
    return;
  }
}

void LanHttpServer::accept(qintptr descriptor) {
  auto* stream = new TcpStream(descriptor, this);
  const QString& peer = stream->peer();
  // Connections that have ended, or whose peer has closed, since the event
  // loop last looked free their places before a newcomer is turned away:
  // a client that opens a connection per request, closing each once it is
  // answered, is never refused for the ones it has closed.
  if (placesHeldBy(peer) >= limits_.maxConnectionsPerPeer) reap(&peer);
  if (placesHeldBy(peer) >= limits_.maxConnectionsPerPeer) {
    turnAway(stream);
    return;
  }
  if (connections_ >= limits_.maxConnections) reap(nullptr);
  if (connections_ >= limits_.maxConnections && !makeRoom()) {
    turnAway(stream);
    return;
  }
  auto* connection = new Connection(*this, stream);
  open_.insert(connection);
  // A request that came with the connection is answered at once.
  connection->poll();
}

size_t LanHttpServer::queuedReplyBytes() const {
  size_t total = 0;
  for (const Connection* c : open_) total += c->queued();
  return total;
}

int LanHttpServer::placesHeldBy(const QString& peer) const {
  const auto held = perPeer_.find(peer);
  return held == perPeer_.end() ? 0 : held->second;
}

void LanHttpServer::reap(const QString* peer) {
  std::vector<QPointer<Connection>> looked;
  for (Connection* c : open_) {
    if (peer == nullptr || c->peer() == *peer) looked.emplace_back(c);
  }
  for (const QPointer<Connection>& c : looked) {
    if (c) c->poll();
  }
  for (const QPointer<Connection>& c : looked) {
    if (c && c->over()) delete c.data();
  }
}

bool LanHttpServer::makeRoom() {
  for (int polls = 0; polls <= kEvictionPolls; ++polls) {
    Connection* evictee = pickEvictee();
    if (evictee == nullptr) return false;
    if (!evictee->finished() && polls < kEvictionPolls) {
      // Its request may already be waiting in the system: read it first.
      evictee->poll();
      if (evictee->authorised()) continue;
    }
    delete evictee;
    return true;
  }
  return false;
}

LanHttpServer::Connection* LanHttpServer::pickEvictee() const {
  if (unchecked_.empty()) return nullptr;
  // A refused or ended connection only waits to go.
  for (Connection* c : unchecked_) {
    if (c->finished()) return c;
  }
  // Else the oldest of the address that holds the most: a device with
  // many addresses cannot push out a client's one new connection.
  int most = 0;
  for (const auto& [peer, n] : uncheckedPerPeer_) most = std::max(most, n);
  for (Connection* c : unchecked_) {
    if (uncheckedPerPeer_.at(c->peer()) == most) return c;
  }
  return unchecked_.front();
}

void LanHttpServer::markAuthorised(Connection* connection) { forget(connection); }

void LanHttpServer::forget(Connection* connection) {
  const auto it = std::find(unchecked_.begin(), unchecked_.end(), connection);
  if (it == unchecked_.end()) return;
  unchecked_.erase(it);
  if (auto n = uncheckedPerPeer_.find(connection->peer()); n != uncheckedPerPeer_.end() && --n->second <= 0)
    uncheckedPerPeer_.erase(n);
}

void LanHttpServer::turnAway(TcpStream* stream) {
  HttpResponse busy = jsonError(503, "too many connections");
  busy.closeConnection = true;
  connect(stream, &TcpStream::ended, stream, &QObject::deleteLater);
  stream->write(busy.serialize());
  // A peer that never reads the answer does not keep the socket.
  stream->closeGracefully(kLingerMs);
}

}  // namespace sorvanta
