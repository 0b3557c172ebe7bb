#include "app/shell_controller.h"

#include <utility>

#include "app/core/app_settings_controller.h"
#include "app/core/controller_registry.h"
#include "app/core/sync_events.h"
#include "app/core/session_controller.h"
#include "app/core/shared_dialogs.h"
#include "app/core/ui_text.h"
#include "app/damage_notice_text.h"
#include "app/shell_log.h"
#include "data/box_names.h"
#include "data/damage_notices.h"

namespace sorvanta {

ShellController::ShellController(SessionController* session, ControllerRegistry* registry,
                                 ShellTable table, SharedDialogs* dialogs, QObject* parent)
    : Controller(parent),
      session_(session),
      registry_(registry),
      table_(std::move(table)),
      dialogs_(dialogs),
      navEntries_(new RowListModel({"page", "labelKey", "iconText"}, this)) {
  rebuildNavEntries();
  eventTimer_.setSingleShot(true);
  eventTimer_.setInterval(kEventReloadMs);
  connect(&eventTimer_, &QTimer::timeout, this, [this] {
    const std::set<int> pages = std::exchange(eventRefreshes_, {});
    for (int index : pages) refreshPage(index);
  });
}

ShellController::~ShellController() = default;

void ShellController::onStart() {
  for (const ControllerFactory& factory : table_.controllers) {
    if (factory) factory(*registry_);
  }
  const bool cashier = !session_ || !session_->currentUser() ||
                       session_->currentUser()->role == UserRole::cashier;
  if (cashier) {
    setPageIndex(kPosPage);  // not reloaded: its controller has just loaded
  } else {
    refreshPage(kDashboardPage);
  }
  if (session_ && session_->currentUser() && session_->currentUser()->role == UserRole::owner) {
    noticesShown_ = DamageNotices::pending();
    damageNotice_ = damageNoticeText(noticesShown_);
    if (!damageNotice_.isEmpty()) {
      qCWarning(lcShell).noquote() << "ShellController.onStart() -> damage notice for the owner:"
                                   << noticesShown_.size() << "notice(s)";
      // The notice follows the interface language while it is shown.
      if (const AppSettingsController* settings = AppSettingsController::instance()) {
        languageChanges_ = connect(settings, &AppSettingsController::localeChanged, this, [this] {
          if (damageNotice_.isEmpty()) return;
          damageNotice_ = damageNoticeText(noticesShown_);
          emit damageNoticeChanged();
        });
      }
      emit damageNoticeChanged();
    }
  }
  lanClient_ = inLanClientMode();
  for (const PageDescriptor& page : table_.pages) {
    if (page.reloadBoxes.empty() || !page.reload) continue;
    const int index = page.index;
    auto subscription = subscribeToSyncEvents(
        this, page.reloadBoxes, [this, index](const LanEvent&) { refreshOnEvent(index); });
    if (subscription) subscriptions_.push_back(std::move(subscription));
  }
  if (session_) {
    connect(session_, &SessionController::currentUserChanged, this, [this] {
      rebuildNavEntries();
      emit navEntriesChanged();
    });
  }
  if (dialogs_) {
    dialogRequests_ = connect(dialogs_, &SharedDialogs::openRequested, this,
                              [this](const QString& name) { openDialog(name); });
    pageRequests_ =
        connect(dialogs_, &SharedDialogs::pageRequested, this, [this](int index) { navigateTo(index); });
  }
}

void ShellController::onStop() {
  stopped_ = true;
  subscriptions_.clear();
  eventTimer_.stop();
  eventRefreshes_.clear();
  disconnect(dialogRequests_);
  disconnect(pageRequests_);
  disconnect(languageChanges_);
}

void ShellController::acknowledgeDamageNotice() {
  if (damageNotice_.isEmpty()) return;
  // Notices added while it was on screen wait for the next sign-in.
  DamageNotices::seen(noticesShown_.size());
  damageNotice_.clear();
  noticesShown_.clear();
  disconnect(languageChanges_);
  emit damageNoticeChanged();
}

bool ShellController::openDialog(const QString& name) {
  const DialogDescriptor* dialog = stopped_ ? nullptr : findDialog(table_, name);
  if (!dialog || dialog->component.isEmpty()) {
    qCWarning(lcShell).noquote() << "ShellController.openDialog() -> no dialog named" << name;
    return false;
  }
  QObject* controller = dialog->controller && registry_ ? dialog->controller(*registry_) : nullptr;
  emit dialogRequested(dialog->component, controller, dialog->name);
  return true;
}

void ShellController::setPageIndex(int index) {
  if (index == pageIndex_) return;
  pageIndex_ = index;
  emit pageIndexChanged();
}

void ShellController::rebuildNavEntries() {
  QList<RowListModel::Row> rows;
  if (session_ && session_->currentUser()) {
    for (int index : buildNavEntries(table_, *session_->currentUser())) {
      const PageDescriptor& page = *findPage(table_, index);
      rows.append(RowListModel::Row{index, page.labelKey, page.icon});
    }
  }
  navEntries_->replaceRows(std::move(rows));
}

std::vector<int> ShellController::navIndexes() const {
  std::vector<int> indexes;
  for (int i = 0; i < navEntries_->count(); ++i) indexes.push_back(navEntries_->rowAt(i)[0].toInt());
  return indexes;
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

QObject* ShellController::pageController() const {
  const PageDescriptor* page = findPage(table_, pageIndex_);
  if (!page || page->page.isEmpty()) return nullptr;  // "coming soon" takes no controller
  return page->controller && registry_ ? page->controller(*registry_) : nullptr;
}

QString ShellController::capitalize(const QString& text) const { return capitalizeFirst(text); }

bool ShellController::allowed(const QString& key) const {
  return session_ && session_->currentUser() &&
         session_->currentUser()->hasPermission(key.toStdString());
}

void ShellController::navigateTo(int index) {
  setPageIndex(index);
  refreshPage(index);
}

void ShellController::refreshOnEvent(int index) {
  eventRefreshes_.insert(index);
  if (!eventTimer_.isActive()) eventTimer_.start();
}

void ShellController::refreshPage(int index) {
  const PageDescriptor* page = findPage(table_, index);
  if (!page || !page->reload || !page->controller || !registry_) return;
  if (Controller* controller = page->controller(*registry_)) page->reload(*controller);
}

}  // namespace sorvanta
