#include "setup/setup_controller.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <stdexcept>

#include "app/core/log_name.h"
#include "app/core/router.h"
#include "app/core/ui_text.h"
#include "data/record_id.h"
#include "data/setup_repositories.h"
#include "setup/setup_log.h"
#include "setup/setup_validation.h"
#include "app/core/hash_pin.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

SetupActions withDefaults(SetupActions actions) {
  if (!actions.saveStore) {
    actions.saveStore = [](Store store) -> QCoro::Task<void> {
      co_await StoreRepository::save(std::move(store));
    };
  }
  if (!actions.saveUser) {
    actions.saveUser = [](User user) -> QCoro::Task<void> { co_await saveUser(std::move(user)); };
  }
  if (!actions.replaceRoutes) {
    actions.replaceRoutes = [](QString route) {
      if (Router* router = Router::instance()) router->replaceAll(route);
    };
  }
  return actions;
}

// The trimmed text, or none when nothing is left of it.
std::optional<std::string> trimmedOrNone(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t.toStdString();
}

QString shown(const QString& key) { return key.isEmpty() ? QString() : uiText(key); }

}  // namespace

SetupController::SetupController(SessionController* session, SetupActions actions,
                                 QObject* parent)
    : Controller(parent),
      session_(session),
      actions_(withDefaults(std::move(actions))),
      country_(defaultCountry()) {}

void SetupController::onStop() {
  stopped_ = true;
  storeName_.clear();
  storePhone_.clear();
  storeAddress_.clear();
  ownerName_.clear();
  ownerEmail_.clear();
  pin_.clear();
  confirmPin_.clear();
}

CountryInfo SetupController::defaultCountry() {
  CountryInfo mz;
  mz.name = QStringLiteral("Mozambique");
  mz.code = QStringLiteral("MZ");
  mz.phoneCode = QStringLiteral("+258");
  mz.flagEmoji = QString::fromUtf8("\xF0\x9F\x87\xB2\xF0\x9F\x87\xBF");  // regional M, Z
  mz.nativeName = QString::fromUtf8("Mo\xC3\xA7" "ambique");
  mz.currency = QStringLiteral("MZN");
  mz.currencySymbol = QStringLiteral("MT");
  return mz;
}

QVariant SetupController::countryValue() const {
  return country_ ? QVariant::fromValue(*country_) : QVariant();
}

QString SetupController::storeNameError() const { return shown(storeNameErrorKey_); }
QString SetupController::ownerNameError() const { return shown(ownerNameErrorKey_); }
QString SetupController::pinError() const { return shown(pinErrorKey_); }
QString SetupController::confirmPinError() const { return shown(confirmPinErrorKey_); }

QStringList SetupController::errorKeys() const {
  return {storeNameErrorKey_, ownerNameErrorKey_, pinErrorKey_, confirmPinErrorKey_};
}

void SetupController::setText(QString& field, const QString& text) {
  if (field == text) return;
  field = text;
  emit textsChanged();
}

void SetupController::clearError(QString& errorKey) {
  if (errorKey.isEmpty()) return;
  errorKey.clear();
  emit errorsChanged();
}

void SetupController::setStoreName(const QString& text) {
  if (text != storeName_) clearError(storeNameErrorKey_);
  setText(storeName_, text);
}
void SetupController::setStorePhone(const QString& text) { setText(storePhone_, text); }
void SetupController::setStoreAddress(const QString& text) { setText(storeAddress_, text); }
void SetupController::setOwnerName(const QString& text) {
  if (text != ownerName_) clearError(ownerNameErrorKey_);
  setText(ownerName_, text);
}
void SetupController::setOwnerEmail(const QString& text) { setText(ownerEmail_, text); }
void SetupController::setPin(const QString& text) {
  const QString digits = pinDigits(text);
  if (digits != pin_) {
    clearError(pinErrorKey_);
    // The match is with the PIN: a changed PIN makes the mismatch stale too.
    clearError(confirmPinErrorKey_);
  }
  setText(pin_, digits);
}

void SetupController::setConfirmPin(const QString& text) {
  const QString digits = pinDigits(text);
  if (digits != confirmPin_) clearError(confirmPinErrorKey_);
  setText(confirmPin_, digits);
}

void SetupController::setCountry(std::optional<CountryInfo> country) {
  if (country == country_) return;
  country_ = std::move(country);
  emit countryChanged();
}

void SetupController::chooseCountry(const QVariant& choice) {
  if (choice.canConvert<CountryInfo>()) {
    const CountryInfo chosen = choice.value<CountryInfo>();
    if (!chosen.code.isEmpty()) setCountry(chosen);
  }
}

bool SetupController::validateStep(int step) {
  bool valid = true;
  switch (step) {
    case 0:
      storeNameErrorKey_ = validateStoreName(storeName_);
      valid = storeNameErrorKey_.isEmpty();
      break;
    case 1:
      ownerNameErrorKey_ = validateOwnerName(ownerName_);
      valid = ownerNameErrorKey_.isEmpty();
      break;
    default:
      pinErrorKey_ = validatePin(pin_);
      confirmPinErrorKey_ = validateConfirmPin(confirmPin_, pin_);
      valid = pinErrorKey_.isEmpty() && confirmPinErrorKey_.isEmpty();
      break;
  }
  emit errorsChanged();
  return valid;
}

void SetupController::next() {
  if (saving_) return;
  if (!validateStep(step_)) {
    emit invalid();
    return;
  }
  if (step_ == 0 && !country_) {
    showNotification(SnackType::error, uiText(QStringLiteral("setup.validation.country_required")));
    return;
  }
  if (step_ < kStepCount - 1) {
    setStep(step_ + 1);
    return;
  }
  finishSetup();
}

void SetupController::back() {
  if (step_ > 0) setStep(step_ - 1);
}

Store SetupController::storeRecord() const {
  Store store;
  if (draft_) {
    store.id = draft_->storeId;
    store.ownerId = draft_->ownerId;
    store.createdAt = draft_->createdAt;
  }
  store.logoPath = std::nullopt;
  store.printLogo = true;
  store.name = storeName_.trimmed().toStdString();
  store.taxRate = 0.0;
  store.taxName = "";
  store.taxType = TaxType::exclusive;
  if (country_) {
    store.countryCode = country_->code.toStdString();
    store.currencyCode = country_->currency.toStdString();
    store.currencySymbol = country_->currencySymbol.toStdString();
  }
  store.address = trimmedOrNone(storeAddress_);
  store.phone = trimmedOrNone(storePhone_);
  store.email = std::nullopt;
  store.headerLine = std::nullopt;
  store.footerLine = std::nullopt;
  store.synced = false;
  store.updatedAt = std::nullopt;
  return store;
}

User SetupController::ownerRecord() const {
  User owner;
  if (draft_) {
    owner.id = draft_->ownerId;
    owner.storeId = draft_->storeId;
    owner.createdAt = draft_->createdAt;
  }
  owner.name = ownerName_.trimmed().toStdString();
  owner.photoPath = std::nullopt;
  owner.email = trimmedOrNone(ownerEmail_);
  owner.pincode = hashPin(pin_);
  owner.role = UserRole::owner;
  owner.isActive = true;
  owner.permissions = {};
  owner.synced = false;
  owner.updatedAt = std::nullopt;
  return owner;
}

QCoro::Task<bool> SetupController::finishSetup() {
  if (saving_) co_return false;
  setSaving(true);
  QPointer<SetupController> self(this);
  bool done = false;
  try {
    if (!session_) throw std::logic_error("no session");
    // The owner's id first, then the store's; one time for both records.
    if (!draft_) {
      std::string ownerId = generateId();
      std::string storeId = generateId();
      draft_ = Draft{std::move(ownerId), std::move(storeId), now()};
    }
    const Store store = storeRecord();
    const User owner = ownerRecord();
    co_await actions_.saveStore(store);
    co_await actions_.saveUser(owner);
    if (!self || stopped_) co_return false;
    session_->setStore(store);
    session_->setCurrentUser(owner);
    actions_.replaceRoutes(QStringLiteral("/home"));
    done = true;
  } catch (const std::exception& e) {
    qCWarning(lcSetup).noquote() << operationName(SetupController::staticMetaObject, "finishSetup")
                                << "-> error:" << e.what();
    showNotification(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
  } catch (...) {
    qCWarning(lcSetup).noquote() << operationName(SetupController::staticMetaObject, "finishSetup")
                                << "-> error";
    showNotification(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
  }
  if (self) setSaving(false);
  co_return done;
}

void SetupController::setStep(int step) {
  if (step == step_) return;
  step_ = step;
  emit stepChanged();
}

void SetupController::setSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  emit savingChanged();
}

}  // namespace sorvanta
