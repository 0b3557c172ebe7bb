#include "settings/lan_status_section.h"

#include "app/core/router.h"
#include "app/core/sync_events.h"
#include "app/core/ui_text.h"
#include "lan/lan_service.h"

namespace sorvanta {
namespace {

constexpr char kLanSetupRoute[] = "/server-setup";

}  // namespace

LanStatusSection::LanStatusSection(QObject* parent)
    : LanStatusSection(LanService::config(), &SyncEventHub::instance(), parent) {}

LanStatusSection::LanStatusSection(std::optional<LanConfig> config, SyncEventHub* link,
                                   QObject* parent)
    : QObject(parent), config_(std::move(config)), link_(link) {
  if (link_) {
    connect(link_, &SyncEventHub::statusChanged, this, &LanStatusSection::statusChanged);
  }
}

QString LanStatusSection::modeKey() const {
  switch (config_ ? config_->mode : LanMode::standalone) {
    case LanMode::server:
      return QStringLiteral("lan.mode_server");
    case LanMode::client:
      return QStringLiteral("lan.mode_client");
    case LanMode::standalone:
      break;
  }
  return QStringLiteral("lan.mode_standalone");
}

QString LanStatusSection::serverRunningText() const {
  if (!config_ || config_->mode != LanMode::server) return {};
  return uiTextWith(QStringLiteral("lan.server_running"),
                    {{QStringLiteral("port"), QString::number(config_->port)}});
}

bool LanStatusSection::showsStatus() const { return config_ && config_->mode == LanMode::client; }

int LanStatusSection::status() const {
  return link_ ? link_->statusValue() : static_cast<int>(LanConnectionStatus::disconnected);
}

QString LanStatusSection::statusTextKey() const {
  return link_ ? link_->statusTextKey() : QStringLiteral("lan.status_disconnected");
}

QString LanStatusSection::serverAddress() const {
  if (!showsStatus()) return {};
  return QStringLiteral("(") + QString::fromStdString(config_->serverIp) + QLatin1Char(':') +
         QString::number(config_->port) + QLatin1Char(')');
}

bool LanStatusSection::reconfigure(Router* router) {
  if (!router) router = Router::instance();
  if (!router || router->currentRoute() == QLatin1String(kLanSetupRoute)) return false;
  return router->push(QString::fromLatin1(kLanSetupRoute));
}

}  // namespace sorvanta
