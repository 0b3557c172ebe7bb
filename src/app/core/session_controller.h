// Who is signed in on this PC, which store it serves, and the signed-in
// user's open shift and its terminal. One instance for the life of the
// process, registered permanently; pages read it and rebuild when one of
// its four values changes. Setting a value equal to the held one notifies
// nobody.
//
// The session reads records through SessionLookups, which the data layer
// provides; every lookup runs on the UI thread's event loop.
#ifndef SORVANTA_APP_CORE_SESSION_CONTROLLER_H_
#define SORVANTA_APP_CORE_SESSION_CONTROLLER_H_

#include <QString>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/core/controller.h"
#include "app/core/qml_singleton.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

// The reads the session needs. A failing read throws; the session passes
// the failure to its caller as each operation says.
struct SessionLookups {
  // The store record of this database, or none.
  std::function<QCoro::Task<std::optional<Store>>()> loadStore;
  // The first active user whose pincode equals `pinHash`, or none.
  std::function<QCoro::Task<std::optional<User>>(std::string pinHash)>
      findActiveUserByPinHash;
  // The first open shift of the user, or none.
  std::function<QCoro::Task<std::optional<CashRegister>>(std::string userId)>
      findOpenShiftOfUser;
  // The terminal stored under `deviceId`, or none.
  std::function<QCoro::Task<std::optional<POSDevice>>(std::string deviceId)> findDevice;
};

class SessionController : public sorvanta::Controller {
  Q_OBJECT
  QML_NAMED_ELEMENT(Session)
  QML_SINGLETON
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY currentUserChanged)
  Q_PROPERTY(QString userName READ userName NOTIFY currentUserChanged)
  Q_PROPERTY(bool hasStore READ hasStore NOTIFY currentStoreChanged)
  Q_PROPERTY(QString storeName READ storeName NOTIFY currentStoreChanged)
  // The logo's path relative to the data folder, or "".
  Q_PROPERTY(QString storeLogoPath READ storeLogoPath NOTIFY currentStoreChanged)
  Q_PROPERTY(bool hasShift READ hasShift NOTIFY currentShiftChanged)
  Q_PROPERTY(QString deviceName READ deviceName NOTIFY currentDeviceChanged)

 public:
  explicit SessionController(SessionLookups lookups = {}, QObject* parent = nullptr);
  ~SessionController() override;

  // The instance of the process, or nullptr before start-up made it.
  static SessionController* instance();
  // QML's view of the one instance (see qml_singleton.h).
  static SessionController* create(QQmlEngine*, QJSEngine*) { return qmlSingletonInstance(instance()); }

  // The data layer's reads; replaces those given at construction.
  void setLookups(SessionLookups lookups) { lookups_ = std::move(lookups); }

  const std::optional<User>& currentUser() const { return currentUser_; }
  const std::optional<Store>& currentStore() const { return currentStore_; }
  const std::optional<CashRegister>& currentShift() const { return currentShift_; }
  const std::optional<POSDevice>& currentDevice() const { return currentDevice_; }

  void setCurrentUser(std::optional<User> user);
  void setStore(std::optional<Store> store);
  void setCurrentShift(std::optional<CashRegister> shift);
  void setCurrentDevice(std::optional<POSDevice> device);

  // currentStore becomes the store record, or none. A failing read passes
  // to the caller and leaves the store unchanged.
  QCoro::Task<void> loadStore();

  // Signs in the active user whose PIN digest matches `pin` and starts
  // restoreOpenShift() without waiting for it. A shift of another user
  // held from before is dropped at once; the terminal is kept. Returns the
  // user, or none for a wrong PIN or an inactive user (they are answered
  // alike, and change nothing). A failing read passes to the caller and
  // changes nothing.
  QCoro::Task<std::optional<User>> loginWithPin(QString pin);

  // currentShift becomes the signed-in user's open shift (or none); when
  // that shift names a terminal, currentDevice becomes it (or none). With
  // no shift, or no terminal named, currentDevice keeps its value. A failure
  // is not reported; what was set before it stays set.
  QCoro::Task<void> restoreOpenShift();

  // Signs the user out; store, shift and terminal stay.
  Q_INVOKABLE void logout();

  // Asks "auth.logout_confirm"; only a confirmation logs out and moves to
  // "/login". Cancel or a dismissed dialog does nothing.
  QCoro::Task<void> confirmLogout();
  // The same, for QML: starts confirmLogout() and returns.
  Q_INVOKABLE void requestLogout();

  bool signedIn() const { return currentUser_.has_value(); }
  QString userName() const;
  bool hasStore() const { return currentStore_.has_value(); }
  QString storeName() const;
  QString storeLogoPath() const;
  bool hasShift() const { return currentShift_.has_value(); }
  QString deviceName() const;

 signals:
  void currentUserChanged();
  void currentStoreChanged();
  void currentShiftChanged();
  void currentDeviceChanged();

 private:
  SessionLookups lookups_;
  std::optional<User> currentUser_;
  std::optional<Store> currentStore_;
  std::optional<CashRegister> currentShift_;
  std::optional<POSDevice> currentDevice_;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_SESSION_CONTROLLER_H_
