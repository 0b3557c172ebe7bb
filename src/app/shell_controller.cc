#include "app/shell_controller.h"

#include <QDebug>
#include <QPointer>
#include <QVariantMap>

#include <exception>

#include "app/core/controller_registry.h"
#include "app/core/sync_events.h"
#include "app/core/session_controller.h"

namespace sorvanta {

DashboardSource& dashboardSource() {
  static DashboardSource source;
  return source;
}

ShellController::ShellController(SessionController* session, ControllerRegistry* registry,
                                 const ShellTable* table, DashboardSource source,
                                 QObject* parent)
    : Controller(parent),
      session_(session ? session : SessionController::instance()),
      registry_(registry ? registry : &ControllerRegistry::instance()),
      table_(table ? table : &shellTable()),
      source_(source ? std::move(source) : dashboardSource()) {}

ShellController::~ShellController() = default;

void ShellController::ensureRegistered() {
  ControllerRegistry& registry = ControllerRegistry::instance();
  if (registry.find<ShellController>()) return;
  registry.put(std::make_unique<ShellController>());
}

void ShellController::onStart() {
  for (const FeatureController& feature : table_->controllers) {
    if (feature.registerIn) feature.registerIn(*registry_);
  }
  const bool cashier = !session_ || !session_->currentUser() ||
                       session_->currentUser()->role == UserRole::cashier;
  if (cashier) {
    setPageIndex(kPosPage);
  } else {
    loadDashboard();
  }
  lanClient_ = inLanClientMode();
  subscription_ = subscribeToSyncEvents(this, {"sales", "items"},
                                        [this](const LanEvent&) { loadDashboard(); });
  if (session_) {
    connect(session_, &SessionController::currentUserChanged, this,
            &ShellController::navEntriesChanged);
  }
}

void ShellController::onStop() {
  stopped_ = true;
  subscription_.reset();
}

void ShellController::setPageIndex(int index) {
  if (index == pageIndex_) return;
  pageIndex_ = index;
  emit pageIndexChanged();
}

void ShellController::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

QVariantList ShellController::navEntries() const {
  QVariantList entries;
  if (!session_ || !session_->currentUser()) return entries;
  for (int index : buildNavEntries(*table_, *session_->currentUser())) {
    const ShellPage& page = table_->pages[static_cast<size_t>(index)];
    entries.append(QVariantMap{{QStringLiteral("index"), index},
                               {QStringLiteral("labelKey"), page.labelKey},
                               {QStringLiteral("icon"), page.icon}});
  }
  return entries;
}

QString ShellController::userName() const {
  return session_ && session_->currentUser()
             ? QString::fromStdString(session_->currentUser()->name)
             : QString();
}

QString ShellController::userInitial() const {
  const QString name = userName();
  return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

QString ShellController::roleName() const {
  return session_ && session_->currentUser()
             ? QString::fromUtf8(enumName(session_->currentUser()->role))
             : QString();
}

bool ShellController::allowed(const QString& key) const {
  return session_ && session_->currentUser() &&
         session_->currentUser()->hasPermission(key.toStdString());
}

void ShellController::navigateTo(int index) {
  setPageIndex(index);
  refreshPage(index);
}

void ShellController::refreshPage(int index) {
  if (index < 0 || index >= static_cast<int>(table_->pages.size())) return;
  if (index == kDashboardPage) {
    loadDashboard();
    return;
  }
  const ShellPage& page = table_->pages[static_cast<size_t>(index)];
  if (page.refresh) page.refresh(*registry_);
}

QCoro::Task<void> ShellController::loadDashboard() {
  QPointer<ShellController> self(this);
  setLoading(true);
  if (source_) {
    try {
      DashboardFigures figures = co_await source_();
      if (!self || stopped_) co_return;
      figures_ = std::move(figures);
      emit dashboardChanged();
    } catch (const std::exception& e) {
      if (!self || stopped_) co_return;
      qDebug().noquote() << "ShellController.loadDashboard() -> error:" << e.what();
    }
  }
  setLoading(false);
}

}  // namespace sorvanta
