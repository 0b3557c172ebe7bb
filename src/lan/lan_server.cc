#include "lan/lan_server.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "data/offline_db.h"
#include "lan/lan_event_json.h"
#include "lan/lan_service.h"
#include "lan/tcp_stream.h"

namespace sorvanta {
namespace {

Q_LOGGING_CATEGORY(lanRequests, "sorvanta.lan.requests")

std::shared_ptr<vorn::Box> openLikeTheDataLayer(const std::string& name) {
  return OfflineDB::box(name);
}

}  // namespace

LanServer::LanServer(QObject* parent) : QObject(parent), opener_(&openLikeTheDataLayer) {
  connect(&pings_, &QTimer::timeout, this, &LanServer::pingClients);
  capCheck_.setSingleShot(true);
  capCheck_.setInterval(0);
  connect(&capCheck_, &QTimer::timeout, this, &LanServer::enforceTotalCap);
}

LanServer::~LanServer() {
  // No log line on the way out of the process.
  http_.reset();
  for (auto& [raw, socket] : clients_) socket->abort();
  clients_.clear();
}

LanServer& LanServer::instance() {
  static LanServer server;
  return server;
}

quint16 LanServer::start(quint16 port, const std::string& key) {
  if (key.empty()) throw std::invalid_argument("LanServer: the LAN key must not be empty");
  stop();
  auto api = std::make_unique<LanApi>(key, opener_);
  LanApi* handler = api.get();
  LanHttpServer::Handlers handlers;
  handlers.screen = [handler](const HttpRequest& head, HttpResponse* reply) {
    LanApi::Screening s = handler->screen(head);
    switch (s.kind) {
      case LanApi::Screening::Kind::kRespond:
        *reply = std::move(s.response);
        return LanHttpServer::Screen::kRespond;
      case LanApi::Screening::Kind::kUpgrade:
        return LanHttpServer::Screen::kUpgrade;
      default:
        return LanHttpServer::Screen::kProceed;
    }
  };
  handlers.handle = [this, handler](const HttpRequest& request) {
    LanApi::Result result = handler->handle(request);
    // The write is stored; its event goes out before the reply.
    if (result.event) broadcast(*result.event);
    for (const LanEvent& event : result.batchEvents) broadcast(event);
    return std::move(result.response);
  };
  handlers.admitWebSocket = [this](const QString& peer) { return admitChangeSocket(peer); };
  handlers.webSocket = [this](TcpStream* stream) {
    const ChangeSocket::Limits limits{.maxMessageBytes = options_.maxIncomingMessageBytes,
                                      .maxQueuedBytes = options_.maxQueuedBytesPerSocket,
                                      .frameTimeoutMs = options_.limits.authTimeoutMs};
    onSocketConnected(std::make_unique<ChangeSocket>(stream, limits));
  };
  handlers.log = [](const std::string& method, const std::string& path, int status) {
    qCDebug(lanRequests).noquote() << "LanServer:" << QString::fromStdString(method)
                                   << QString::fromStdString(path) << "->" << status;
  };
  auto http = std::make_unique<LanHttpServer>(options_.limits, std::move(handlers));
  http->listen(options_.address, port);  // throws when the port is taken
  api_ = std::move(api);
  http_ = std::move(http);
  if (options_.pingIntervalMs > 0) pings_.start(options_.pingIntervalMs);
  qDebug().noquote() << "LanServer: started on port" << http_->port();
  return http_->port();
}

void LanServer::stop() {
  if (!http_) return;
  http_->close();
  http_.reset();
  api_.reset();
  pings_.stop();
  capCheck_.stop();
  std::map<ChangeSocket*, std::unique_ptr<ChangeSocket>> closing;
  closing.swap(clients_);
  for (auto& [raw, owned] : closing) {
    owned->disconnect(this);
    owned->close();
    // It goes once its close is written.
    ChangeSocket* socket = owned.release();
    connect(socket, &ChangeSocket::ended, socket, &QObject::deleteLater);
  }
  if (!closing.empty()) emit changeSocketsChanged();
  qDebug().noquote() << "LanServer: stopped";
}

quint16 LanServer::port() const { return http_ ? http_->port() : 0; }

void LanServer::broadcast(const LanEvent& event) {
  if (clients_.empty()) return;
  std::string json;
  try {
    json = encodeLanEvent(event);
  } catch (const std::exception& e) {
    qDebug().noquote() << "LanServer: change event not sent:" << e.what();
    return;
  }
  std::vector<ChangeSocket*> failed;
  for (auto& [raw, socket] : clients_) {
    if (!raw->sendText(json)) failed.push_back(raw);
  }
  for (ChangeSocket* socket : failed) drop(socket);
  enforceTotalCap();
}

void LanServer::notifyChange(const LanEvent& event) {
  if (LanService::isServer()) broadcast(event);
}

size_t LanServer::queuedEventBytes() const {
  size_t total = 0;
  for (const auto& [raw, socket] : clients_) total += raw->queued();
  return total;
}

bool LanServer::admitChangeSocket(const QString& peer) const {
  if (!http_ || static_cast<int>(clients_.size()) >= options_.maxChangeSockets) return false;
  const auto held = std::count_if(clients_.begin(), clients_.end(),
                                  [&peer](const auto& c) { return c.first->peer() == peer; });
  return held < options_.maxChangeSocketsPerPeer;
}

void LanServer::onSocketConnected(std::unique_ptr<ChangeSocket> socket) {
  if (!admitChangeSocket(socket->peer())) {
    socket->abort();
    socket.release()->deleteLater();
    return;
  }
  ChangeSocket* raw = socket.get();
  // What a client sends is ignored; only the end of its socket counts.
  connect(raw, &ChangeSocket::ended, this, [this, raw] { drop(raw); });
  connect(raw, &ChangeSocket::queuedMore, &capCheck_, qOverload<>(&QTimer::start));
  clients_.emplace(raw, std::move(socket));
  emit changeSocketsChanged();
}

void LanServer::drop(ChangeSocket* socket) {
  auto it = clients_.find(socket);
  if (it == clients_.end()) return;
  std::unique_ptr<ChangeSocket> owned = std::move(it->second);
  clients_.erase(it);
  owned->disconnect(this);
  owned->abort();
  owned.release()->deleteLater();  // it may be inside one of its own signals
  emit changeSocketsChanged();
}

void LanServer::pingClients() {
  std::vector<ChangeSocket*> silent;
  for (auto& [raw, socket] : clients_) {
    if (raw->awaitingPong()) {
      silent.push_back(raw);
      continue;
    }
    raw->ping();
  }
  for (ChangeSocket* socket : silent) drop(socket);
  enforceTotalCap();
}

void LanServer::enforceTotalCap() {
  size_t total = queuedEventBytes();
  while (total > options_.maxQueuedBytesTotal && !clients_.empty()) {
    const auto most = std::max_element(clients_.begin(), clients_.end(), [](const auto& a, const auto& b) {
      return a.first->queued() < b.first->queued();
    });
    total -= most->first->queued();
    drop(most->first);
  }
}

}  // namespace sorvanta
