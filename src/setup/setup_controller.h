// SetupController: the setup wizard of a new database (route "/setup").
// Three steps, each its own form: the store (name, country, phone,
// address), the owner (name, e-mail) and the owner's PIN typed twice.
// Finishing saves the store and then the owner, puts both into the session
// and replaces every route with "/home", signed in as the owner without a
// PIN sign-in. The wizard is the only place that makes an owner.
//
// The texts live here, so going back and forth keeps what was typed; a
// step's messages appear under its fields only after next() validated it,
// and a field's message goes as soon as the field changes.
// The PIN texts are never logged and end with the controller.
//
// A finish that fails part way keeps the identifiers and the creation time
// it made: pressing Done again rewrites the same store and owner records
// instead of adding a second store or a second owner.
#ifndef SORVANTA_SETUP_SETUP_CONTROLLER_H_
#define SORVANTA_SETUP_SETUP_CONTROLLER_H_

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>
#include <string>

#include "app/core/controller.h"
#include "data/clock.h"
#include "data/store_records.h"
#include "setup/country_info.h"

namespace sorvanta {

class SessionController;

// What the wizard does outside itself; each empty one falls back to the
// application's: StoreRepository::save, saveUser and the router.
struct SetupActions {
  std::function<QCoro::Task<void>(Store)> saveStore;
  std::function<QCoro::Task<void>(User)> saveUser;
  std::function<void(QString route)> replaceRoutes;
};

class SetupController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the route /setup")
  Q_PROPERTY(int step READ step NOTIFY stepChanged)
  Q_PROPERTY(int stepCount READ stepCount CONSTANT)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

  Q_PROPERTY(QString storeName READ storeName WRITE setStoreName NOTIFY textsChanged)
  Q_PROPERTY(QString storePhone READ storePhone WRITE setStorePhone NOTIFY textsChanged)
  Q_PROPERTY(QString storeAddress READ storeAddress WRITE setStoreAddress NOTIFY textsChanged)
  Q_PROPERTY(QString ownerName READ ownerName WRITE setOwnerName NOTIFY textsChanged)
  Q_PROPERTY(QString ownerEmail READ ownerEmail WRITE setOwnerEmail NOTIFY textsChanged)
  Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY textsChanged)
  Q_PROPERTY(QString confirmPin READ confirmPin WRITE setConfirmPin NOTIFY textsChanged)

  // The messages under the fields, in the interface language ("" for none).
  Q_PROPERTY(QString storeNameError READ storeNameError NOTIFY errorsChanged)
  Q_PROPERTY(QString ownerNameError READ ownerNameError NOTIFY errorsChanged)
  Q_PROPERTY(QString pinError READ pinError NOTIFY errorsChanged)
  Q_PROPERTY(QString confirmPinError READ confirmPinError NOTIFY errorsChanged)

  // The chosen country (a CountryInfo), or null.
  Q_PROPERTY(QVariant country READ countryValue NOTIFY countryChanged)
  Q_PROPERTY(QString countryCode READ countryCode NOTIFY countryChanged)

 public:
  static constexpr int kStepCount = 3;

  explicit SetupController(SessionController* session, SetupActions actions = {},
                           QObject* parent = nullptr);

  // Releases the texts; a finish still running moves nowhere afterwards.
  void onStop() override;

  // The country a new store starts with (built in, not read from the list):
  // Mozambique, "MZ", "+258", currency "MZN" shown as "MT".
  static CountryInfo defaultCountry();

  int step() const { return step_; }
  int stepCount() const { return kStepCount; }
  bool saving() const { return saving_; }
  const QString& storeName() const { return storeName_; }
  const QString& storePhone() const { return storePhone_; }
  const QString& storeAddress() const { return storeAddress_; }
  const QString& ownerName() const { return ownerName_; }
  const QString& ownerEmail() const { return ownerEmail_; }
  const QString& pin() const { return pin_; }
  const QString& confirmPin() const { return confirmPin_; }
  const std::optional<CountryInfo>& country() const { return country_; }
  QVariant countryValue() const;
  QString countryCode() const { return country_ ? country_->code : QString(); }

  QString storeNameError() const;
  QString ownerNameError() const;
  QString pinError() const;
  QString confirmPinError() const;
  // The translation keys behind the four messages, in that order.
  QStringList errorKeys() const;

  void setStoreName(const QString& text);
  void setStorePhone(const QString& text);
  void setStoreAddress(const QString& text);
  void setOwnerName(const QString& text);
  void setOwnerEmail(const QString& text);
  // PIN fields keep digits only, at most four.
  void setPin(const QString& text);
  void setConfirmPin(const QString& text);
  void setCountry(std::optional<CountryInfo> country);

  // The picker's result: a CountryInfo becomes the country; null (the
  // picker closed without a choice) keeps the one there is.
  Q_INVOKABLE void chooseCountry(const QVariant& choice);

  // Validates the current step's form: moves on when it passes (step 0
  // also needs a country, else the notification
  // "setup.validation.country_required"), and at the last step starts
  // finishSetup() without waiting for it.
  Q_INVOKABLE void next();
  // One step back from steps 1 and 2.
  Q_INVOKABLE void back();

  // Saves the store and then the owner, fills the session and goes to
  // "/home". Any failure shows "common.error_occurred" and stays on the
  // last step. Does nothing while a finish runs. Returns whether it went
  // to "/home".
  QCoro::Task<bool> finishSetup();

  // The records a finish writes (with the draft's identifiers and time).
  Store storeRecord() const;
  User ownerRecord() const;

 signals:
  void stepChanged();
  void savingChanged();
  void textsChanged();
  void errorsChanged();
  void countryChanged();
  // next() found a field in error: the page moves the keyboard to the
  // first such field.
  void invalid();

 private:
  // Identifiers and time of the records, made once by the first finish.
  struct Draft {
    std::string ownerId;
    std::string storeId;
    Instant createdAt;
  };

  bool validateStep(int step);
  void setStep(int step);
  void setSaving(bool saving);
  void setText(QString& field, const QString& text);
  void clearError(QString& errorKey);

  SessionController* session_;
  SetupActions actions_;
  int step_ = 0;
  bool saving_ = false;
  bool stopped_ = false;
  QString storeName_, storePhone_, storeAddress_;
  QString ownerName_, ownerEmail_;
  QString pin_, confirmPin_;
  QString storeNameErrorKey_, ownerNameErrorKey_, pinErrorKey_, confirmPinErrorKey_;
  std::optional<CountryInfo> country_;
  std::optional<Draft> draft_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_SETUP_CONTROLLER_H_
