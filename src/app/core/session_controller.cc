#include "app/core/session_controller.h"

#include <QDebug>
#include <exception>

#include "app/core/core_log.h"
#include "app/core/router.h"
#include "app/core/ui_text.h"
#include "app/core/hash_pin.h"
#include "app/core/confirm_dialog_service.h"

namespace sorvanta {
namespace {

SessionController* g_session = nullptr;

template <class T>
bool assign(std::optional<T>& held, std::optional<T>&& value) {
  if (held == value) return false;
  held = std::move(value);
  return true;
}

}  // namespace

SessionController::SessionController(SessionLookups lookups, QObject* parent)
    : Controller(parent), lookups_(std::move(lookups)) {
  g_session = this;
}

SessionController::~SessionController() {
  if (g_session == this) g_session = nullptr;
}

SessionController* SessionController::instance() { return g_session; }

void SessionController::setCurrentUser(std::optional<User> user) {
  if (assign(currentUser_, std::move(user))) emit currentUserChanged();
}

void SessionController::setStore(std::optional<Store> store) {
  if (assign(currentStore_, std::move(store))) emit currentStoreChanged();
}

void SessionController::setCurrentShift(std::optional<CashRegister> shift) {
  if (assign(currentShift_, std::move(shift))) emit currentShiftChanged();
}

void SessionController::setCurrentDevice(std::optional<POSDevice> device) {
  if (assign(currentDevice_, std::move(device))) emit currentDeviceChanged();
}

QCoro::Task<void> SessionController::loadStore() {
  std::optional<Store> store = co_await lookups_.loadStore();
  setStore(std::move(store));
}

QCoro::Task<std::optional<User>> SessionController::loginWithPin(QString pin) {
  std::string digest = hashPin(pin);
  std::optional<User> user = co_await lookups_.findActiveUserByPinHash(std::move(digest));
  if (user) {
    // No page may show the previous user's shift to this one while the
    // restore below runs; the terminal stays, the PC's own until a shift
    // of this user names another.
    if (currentShift_ && currentShift_->userId != user->id) setCurrentShift(std::nullopt);
    setCurrentUser(user);
    restoreOpenShift();  // not awaited: pages see the shift when it arrives
  }
  co_return user;
}

QCoro::Task<void> SessionController::restoreOpenShift() {
  if (!currentUser_) co_return;
  const std::string userId = currentUser_->id;
  try {
    std::optional<CashRegister> shift = co_await lookups_.findOpenShiftOfUser(userId);
    setCurrentShift(shift);
    if (shift && !shift->posId.empty()) {
      std::optional<POSDevice> device = co_await lookups_.findDevice(shift->posId);
      setCurrentDevice(std::move(device));
    }
  } catch (const std::exception& e) {
    qCDebug(lcCore).noquote() << "SessionController.restoreOpenShift() -> error:" << e.what();
  }
}

void SessionController::logout() {
  setCurrentUser(std::nullopt);
  qCDebug(lcCore).noquote() << "Logout -> success";
}

QCoro::Task<void> SessionController::confirmLogout() {
  const std::optional<bool> confirmed = co_await showConfirmDialog(
      uiText(QStringLiteral("auth.logout")), uiText(QStringLiteral("auth.logout_confirm")),
      uiText(QStringLiteral("auth.logout")));
  if (confirmed != true) co_return;
  logout();
  if (Router* router = Router::instance()) router->replaceAll(QStringLiteral("/login"));
}

void SessionController::requestLogout() { confirmLogout(); }

QString SessionController::userName() const {
  return currentUser_ ? QString::fromStdString(currentUser_->name) : QString();
}

QString SessionController::storeName() const {
  return currentStore_ ? QString::fromStdString(currentStore_->name) : QString();
}

QString SessionController::storeLogoPath() const {
  return currentStore_ && currentStore_->logoPath
             ? QString::fromStdString(*currentStore_->logoPath)
             : QString();
}

QString SessionController::deviceName() const {
  return currentDevice_ ? QString::fromStdString(currentDevice_->name) : QString();
}

}  // namespace sorvanta
