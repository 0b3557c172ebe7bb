#include "staff/staff_log.h"
#include "staff/login_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>

#include "app/core/log_name.h"
#include "app/core/router.h"
#include "app/core/ui_text.h"
#include "app/core/session_controller.h"
#include "lan/lan_client.h"

namespace sorvanta {

LoginController::LoginController(SessionController* session, QObject* parent)
    : Controller(parent), session_(session) {}

void LoginController::setPin(const QString& pin) {
  if (pin == pin_) return;
  pin_ = pin;
  emit pinChanged();
}

void LoginController::setLoading(bool loading) {
  if (loading == loading_) return;
  loading_ = loading;
  emit loadingChanged();
}

void LoginController::setError(const QString& error) {
  if (error == error_) return;
  error_ = error;
  emit errorChanged();
}

void LoginController::appendDigit(const QString& digit) {
  if (pin_.size() >= kPinLength) return;
  if (digit.size() != 1 || !digit[0].isDigit()) return;
  setPin(pin_ + digit);
  setError(QString());
  if (pin_.size() == kPinLength) submitPin();
}

void LoginController::backspace() {
  if (pin_.isEmpty()) return;
  setPin(pin_.left(pin_.size() - 1));
  setError(QString());
}

void LoginController::clearPin() { setPin(QString()); }

QCoro::Task<void> LoginController::submitPin() {
  if (pin_.size() != kPinLength || !session_) co_return;
  QPointer<LoginController> self(this);
  setLoading(true);
  setError(QString());
  bool signedIn = false;
  QString error;
  try {
    const std::optional<User> user = co_await session_->loginWithPin(pin_);
    signedIn = user.has_value();
    if (!signedIn) error = uiText(QStringLiteral("auth.invalid_pin"));
  } catch (const LanClientError& e) {
    // A client PC: say why its server did not answer.
    qCDebug(lcStaff).noquote() << operationName(LoginController::staticMetaObject, "submitPin")
                               << "-> error:" << e.what();
    error = uiText(e.status() == 0     ? QStringLiteral("lan.test_failed")
                   : e.status() == 403 ? QStringLiteral("lan.key_refused")
                                       : QStringLiteral("common.error"));
  } catch (const std::exception& e) {
    qCDebug(lcStaff).noquote() << operationName(LoginController::staticMetaObject, "submitPin")
                               << "-> error:" << e.what();
    error = uiText(QStringLiteral("common.error"));
  }
  // The route may have gone while the sign-in ran (the controller then went
  // with it): nothing further.
  if (!self || stopped_) co_return;
  if (signedIn) {
    setLoading(false);
    if (Router* router = Router::instance()) router->replaceAll(QStringLiteral("/home"));
    co_return;
  }
  setError(error);
  clearPin();
  setLoading(false);
}

}  // namespace sorvanta
