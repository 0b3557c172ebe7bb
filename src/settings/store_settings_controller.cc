#include "settings/store_settings_controller.h"

#include <QColor>
#include <QFile>
#include <QPointer>

#include <exception>
#include <utility>

#include "app/core/confirm_dialog_service.h"
#include "app/core/file_dialog_service.h"
#include "app/core/log_name.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/setup_repositories.h"
#include "data/storage_service.h"
#include "settings/settings_log.h"
#include "ui/amount_text.h"

namespace sorvanta {
namespace {

// What a picture may be: the formats the crop dialog decodes.
const QStringList kPictureExtensions = {QStringLiteral("png"), QStringLiteral("jpg"),
                                        QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                        QStringLiteral("webp")};

// The tax rate keeps what an amount field keeps: digits and separators,
// "," written as ".".
QString keepTaxRateCharacters(const QString& text) {
  return QString::fromStdString(keepAmountCharacters(text.toStdString()));
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                             file.errorString().toStdString());
  }
  return file.readAll();
}

}  // namespace

StoreSettingsDeps dataStoreSettingsDeps(
    SessionController* session,
    std::function<std::optional<CountryCurrency>(const QString& code)> findCountry) {
  StoreSettingsDeps deps;
  deps.session = session;
  deps.saveStore = [](Store store) { return StoreRepository::save(std::move(store)); };
  deps.writeLogo = [](QByteArray png, QString storeId) {
    return StorageService::saveImage(std::move(png), StorageDir::store, std::move(storeId),
                                     std::nullopt);
  };
  deps.deleteLogo = [](QString storeId, QString storedPath) {
    return StorageService::deleteImage(StorageDir::store, std::move(storeId),
                                       std::optional<QString>(std::move(storedPath)));
  };
  deps.resolvePath = [](const QString& storedPath) {
    return StorageService::resolvePath(storedPath);
  };
  deps.findCountry = std::move(findCountry);
  deps.pickPicture = []() -> QCoro::Task<std::optional<QString>> {
    FileDialogRequest request;
    request.title = uiText(QStringLiteral("settings.upload_logo"));
    request.extension = kPictureExtensions.join(QLatin1Char(' '));
    request.filterLabel = uiText(QStringLiteral("settings.store_logo"));
    co_return co_await FileDialogService::instance().ask(std::move(request));
  };
  deps.confirmRemoveLogo = []() {
    return showConfirmDialog(uiText(QStringLiteral("settings.remove_logo_confirm")),
                             uiText(QStringLiteral("settings.remove_logo_message")),
                             uiText(QStringLiteral("common.remove")),
                             QStringLiteral("\ue872"),  // delete
                             QColor(0xE5, 0x39, 0x35));
  };
  deps.feedback = PageFeedback::app();
  return deps;
}

StoreSettingsController::StoreSettingsController(StoreSettingsDeps deps, QObject* parent)
    : Controller(parent),
      deps_(std::move(deps)),
      name_(new FormField(FormField::Recheck::kOnSubmit, this)),
      phone_(new FormField(FormField::Recheck::kOnSubmit, this)),
      email_(new FormField(FormField::Recheck::kOnSubmit, this)),
      address_(new FormField(FormField::Recheck::kOnSubmit, this)),
      taxRate_(new FormField(FormField::Recheck::kOnSubmit, this)),
      taxName_(new FormField(FormField::Recheck::kOnSubmit, this)),
      headerLine_(new FormField(FormField::Recheck::kOnSubmit, this)),
      footerLine_(new FormField(FormField::Recheck::kOnSubmit, this)) {
  taxRate_->setFilter(keepTaxRateCharacters);
  if (deps_.session) {
    connect(deps_.session, &SessionController::currentStoreChanged, this,
            &StoreSettingsController::storeChanged);
  }
}

StoreSettingsController::~StoreSettingsController() = default;

void StoreSettingsController::onStart() {
  const Store* current = store();
  if (!current) return;
  fill(*current);
  loadCountry(QString::fromStdString(current->countryCode));
}

const Store* StoreSettingsController::store() const {
  if (!deps_.session || !deps_.session->currentStore()) return nullptr;
  return &*deps_.session->currentStore();
}

void StoreSettingsController::fill(const Store& store) {
  const StoreFormValues form = storeFormValues(store);
  name_->reset(form.name);
  phone_->reset(form.phone);
  email_->reset(form.email);
  address_->reset(form.address);
  taxRate_->reset(form.taxRate);
  taxName_->reset(form.taxName);
  headerLine_->reset(form.headerLine);
  footerLine_->reset(form.footerLine);
  setTaxType(form.taxType);
}

StoreFormValues StoreSettingsController::values() const {
  StoreFormValues form;
  form.name = name_->text();
  form.phone = phone_->text();
  form.email = email_->text();
  form.address = address_->text();
  form.taxRate = taxRate_->text();
  form.taxName = taxName_->text();
  form.headerLine = headerLine_->text();
  form.footerLine = footerLine_->text();
  form.taxType = taxType_;
  return form;
}

void StoreSettingsController::setTaxType(TaxType type) {
  if (type == taxType_) return;
  taxType_ = type;
  emit taxTypeChanged();
}

void StoreSettingsController::setTaxTypeValue(int value) {
  setTaxType(value == static_cast<int>(TaxType::inclusive) ? TaxType::inclusive
                                                           : TaxType::exclusive);
}

void StoreSettingsController::setCurrencyText(const QString& text) {
  if (text == currencyText_) return;
  currencyText_ = text;
  emit currencyTextChanged();
}

void StoreSettingsController::setSaving(bool saving) {
  if (saving == saving_) return;
  saving_ = saving;
  emit savingChanged();
}

QString StoreSettingsController::headerHint() const {
  const Store* current = store();
  return receiptHeaderHint(current ? QString::fromStdString(current->countryCode) : QString());
}

bool StoreSettingsController::hasLogo() const {
  const Store* current = store();
  return current && current->logoPath;
}

QUrl StoreSettingsController::logoSource() const {
  const Store* current = store();
  if (!current || !current->logoPath || !deps_.resolvePath) return {};
  return QUrl::fromLocalFile(deps_.resolvePath(QString::fromStdString(*current->logoPath)));
}

bool StoreSettingsController::printLogo() const {
  const Store* current = store();
  return current && current->printLogo;
}

void StoreSettingsController::loadCountry(const QString& code) {
  std::optional<CountryCurrency> found;
  try {
    if (deps_.findCountry) found = deps_.findCountry(code);
  } catch (const std::exception& e) {
    qCWarning(lcSettings).noquote() << operationName(this, "loadCountry") << "-> error:" << e.what();
  }
  country_ = found;
  if (found) {
    setCurrencyText(sorvanta::currencyText(found->currencySymbol, found->currency));
  } else if (const Store* current = store()) {
    setCurrencyText(sorvanta::currencyText(QString::fromStdString(current->currencySymbol),
                                 QString::fromStdString(current->currencyCode)));
  }
}

void StoreSettingsController::fail(const char* operation, const QString& why) {
  qCWarning(lcSettings).noquote() << operationName(this, operation) << "-> error:" << why;
  if (deps_.feedback.notify) {
    deps_.feedback.notify(SnackType::error, uiText(QStringLiteral("common.error_occurred")));
  }
}

QCoro::Task<bool> StoreSettingsController::write(const char* operation, Store record) {
  QPointer<StoreSettingsController> self(this);
  QString failure;
  try {
    co_await deps_.saveStore(record);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  if (!self || gone()) co_return false;
  if (!failure.isEmpty()) {
    fail(operation, failure);
    co_return false;
  }
  deps_.session->setStore(std::move(record));
  co_return true;
}

QCoro::Task<bool> StoreSettingsController::saveStore() {
  if (saving_) co_return false;
  const Store* current = store();
  if (!current) {
    fail("saveStore", QStringLiteral("no store in the session"));
    co_return false;
  }
  QPointer<StoreSettingsController> self(this);
  setSaving(true);
  const Store record = storeFromForm(*current, values(), country_, now());
  const bool saved = co_await write("saveStore", record);
  if (!self) co_return false;
  setSaving(false);
  if (saved && deps_.feedback.notify) {
    deps_.feedback.notify(SnackType::success, uiText(QStringLiteral("settings.saved.success")));
  }
  co_return saved;
}

QCoro::Task<bool> StoreSettingsController::savePrintLogo(bool print) {
  const Store* current = store();
  if (!current) {
    fail("setPrintLogo", QStringLiteral("no store in the session"));
    co_return false;
  }
  StoreChanges changes;
  changes.printLogo = print;
  changes.synced = false;
  changes.updatedAt = now();
  co_return co_await write("setPrintLogo", current->copyWith(changes));
}

QCoro::Task<void> StoreSettingsController::pickLogo() {
  if (!deps_.pickPicture) co_return;
  QPointer<StoreSettingsController> self(this);
  std::optional<QString> path;
  try {
    path = co_await deps_.pickPicture();
  } catch (const std::exception& e) {
    if (self && !gone()) fail("uploadLogo", QString::fromUtf8(e.what()));
    co_return;
  }
  if (!self || gone() || !path || path->isEmpty()) co_return;
  emit cropRequested(*path);
}

QCoro::Task<bool> StoreSettingsController::storeLogo(QString path) {
  if (path.isEmpty()) co_return false;
  const Store* current = store();
  if (!current) {
    fail("uploadLogo", QStringLiteral("no store in the session"));
    co_return false;
  }
  QPointer<StoreSettingsController> self(this);
  const QString storeId = QString::fromStdString(current->id);
  const std::optional<std::string> previous = current->logoPath;
  QString written;
  try {
    QByteArray png = readFile(path);
    written = co_await deps_.writeLogo(std::move(png), storeId);
  } catch (const std::exception& e) {
    if (self && !gone()) fail("uploadLogo", QString::fromUtf8(e.what()));
    co_return false;
  }
  // The cropped copy in the temporary folder has served.
  QFile::remove(path);
  if (!self || gone() || !store()) co_return false;
  StoreChanges changes;
  changes.logoPath = written.toStdString();
  changes.synced = false;
  changes.updatedAt = now();
  const bool saved = co_await write("uploadLogo", store()->copyWith(changes));
  if (!self) co_return false;
  // Only the file the store no longer names goes.
  const QString stale = saved ? (previous ? QString::fromStdString(*previous) : QString()) : written;
  if (!stale.isEmpty()) {
    try {
      co_await deps_.deleteLogo(storeId, stale);
    } catch (const std::exception& e) {
      qCWarning(lcSettings).noquote() << operationName(this, "uploadLogo")
                                      << "-> could not delete" << stale << ":" << e.what();
    }
  }
  if (saved && self && !gone() && deps_.feedback.notify) {
    deps_.feedback.notify(SnackType::success, uiText(QStringLiteral("settings.logo_uploaded")));
  }
  co_return saved;
}

QCoro::Task<bool> StoreSettingsController::removeLogo() {
  if (!store()) {
    fail("removeLogo", QStringLiteral("no store in the session"));
    co_return false;
  }
  QPointer<StoreSettingsController> self(this);
  std::optional<bool> confirmed;
  if (deps_.confirmRemoveLogo) confirmed = co_await deps_.confirmRemoveLogo();
  if (!self || gone() || confirmed != true || !store()) co_return false;
  const Store current = *store();
  StoreChanges changes;
  changes.clearLogo = true;
  changes.synced = false;
  changes.updatedAt = now();
  const bool saved = co_await write("removeLogo", current.copyWith(changes));
  if (!self || !saved) co_return false;
  if (current.logoPath) {
    try {
      co_await deps_.deleteLogo(QString::fromStdString(current.id),
                                QString::fromStdString(*current.logoPath));
    } catch (const std::exception& e) {
      qCWarning(lcSettings).noquote() << operationName(this, "removeLogo")
                                      << "-> could not delete the file:" << e.what();
    }
  }
  if (self && !gone() && deps_.feedback.notify) {
    deps_.feedback.notify(SnackType::success, uiText(QStringLiteral("settings.logo_removed")));
  }
  co_return true;
}

}  // namespace sorvanta
