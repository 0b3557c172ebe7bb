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

#include "lan/lan_http_connection.h"
#include "lan/tcp_stream.h"

namespace sorvanta {
namespace {

// How many connections the pool reads from before it drops one of them
// for a newcomer (a request already waiting may pass the key check).
constexpr int kEvictionPolls = 8;

}  // namespace

constexpr int kListenBacklog = 4096;
// After the system refuses to accept (out of descriptors or memory), the
// next try waits this long.
constexpr int kAcceptRetryMs = 100;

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
  stream->closeGracefully(kHttpLingerMs);
}

}  // namespace sorvanta
