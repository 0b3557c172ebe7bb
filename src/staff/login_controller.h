// LoginController: the PIN sign-in page's state. Digits come only from the
// on-screen keypad; the fourth digit starts the sign-in by itself. A wrong
// PIN (or an inactive member's, answered alike) clears the PIN and shows
// "auth.invalid_pin"; a client PC whose server cannot be reached shows
// "lan.test_failed", one whose key the server refused "lan.key_refused";
// any other failure shows "common.error". A successful sign-in
// replaces every route with "/home". A failed attempt changes nothing in
// the session.
//
// The controller belongs to the route "/login", so each visit starts with
// an empty PIN and no error. A sign-in that finishes after the route has
// gone does nothing further.
#ifndef SORVANTA_STAFF_LOGIN_CONTROLLER_H_
#define SORVANTA_STAFF_LOGIN_CONTROLLER_H_

#include <QString>

#include <QCoroTask>
#include <QtQmlIntegration/qqmlintegration.h>

#include "app/core/controller.h"

namespace sorvanta {

class SessionController;

class LoginController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /login")
  Q_PROPERTY(int pinLength READ pinLength CONSTANT)
  Q_PROPERTY(QString pin READ pin NOTIFY pinChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  Q_PROPERTY(QString error READ error NOTIFY errorChanged)

 public:
  static constexpr int kPinLength = 4;

  explicit LoginController(SessionController* session, QObject* parent = nullptr);

  void onStop() override { stopped_ = true; }

  int pinLength() const { return kPinLength; }
  const QString& pin() const { return pin_; }
  bool loading() const { return loading_; }
  const QString& error() const { return error_; }

  // A digit key: ignored at four digits; the fourth starts submitPin()
  // without waiting for it.
  Q_INVOKABLE void appendDigit(const QString& digit);
  Q_INVOKABLE void backspace();
  // Empties the PIN; the error stays.
  Q_INVOKABLE void clearPin();

  QCoro::Task<void> submitPin();

 signals:
  void pinChanged();
  void loadingChanged();
  void errorChanged();

 private:
  void setPin(const QString& pin);
  void setLoading(bool loading);
  void setError(const QString& error);

  SessionController* session_;
  QString pin_;
  bool loading_ = false;
  QString error_;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_STAFF_LOGIN_CONTROLLER_H_
