// StoreSettingsController: the General tab's store form and the store's
// logo. Registered by the main layout for its lifetime; the form is filled
// once, when it starts, from the session's store, so typed but unsaved
// values survive leaving the settings page. Only a save writes the texts;
// the print-logo switch and the logo actions write at once.
//
// Every write stores a new Store record and then makes it the session's
// store, so every screen sees the new values. A write that fails changes
// nothing the session holds and shows the shared error text.
//
// The logo is never lost: a new logo is written as a new file, the store
// is saved pointing at it, and only then is the previous file deleted; a
// failed save deletes the new file and keeps the old one. A removal saves
// the store without its logo before it deletes the file.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_SETTINGS_STORE_SETTINGS_CONTROLLER_H_
#define SORVANTA_SETTINGS_STORE_SETTINGS_CONTROLLER_H_

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <optional>

#include "app/core/controller.h"
#include "app/core/form_field.h"
#include "app/core/page_feedback.h"
#include "data/store_records.h"
#include "settings/store_form.h"

namespace sorvanta {

class SessionController;

// What the controller works with. A failing operation throws.
struct StoreSettingsDeps {
  // The store edited is the session's current store.
  SessionController* session = nullptr;
  // Stores the record in the box "store" under its id.
  std::function<QCoro::Task<void>(Store store)> saveStore;
  // Writes PNG bytes as a new logo file of the store, replacing nothing;
  // gives its path relative to the data folder.
  std::function<QCoro::Task<QString>(QByteArray png, QString storeId)> writeLogo;
  // Deletes a logo file of the store (its stored path); false when there
  // was none.
  std::function<QCoro::Task<bool>(QString storeId, QString storedPath)> deleteLogo;
  // The absolute path of a stored path.
  std::function<QString(const QString& storedPath)> resolvePath;
  // The country of a code in the country list, or none.
  std::function<std::optional<CountryCurrency>(const QString& code)> findCountry;
  // Asks the user for a picture file; none when cancelled.
  std::function<QCoro::Task<std::optional<QString>>()> pickPicture;
  // Asks whether to remove the logo; true only for the confirm button.
  std::function<QCoro::Task<std::optional<bool>>()> confirmRemoveLogo;
  PageFeedback feedback;
};

// The application's: the store repository, the storage service's store
// images, the file dialog and the confirmation dialog. `findCountry` comes
// from the country list's feature.
StoreSettingsDeps dataStoreSettingsDeps(
    SessionController* session,
    std::function<std::optional<CountryCurrency>(const QString& code)> findCountry);

class StoreSettingsController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  Q_PROPERTY(sorvanta::FormField* name READ name CONSTANT)
  Q_PROPERTY(sorvanta::FormField* phone READ phone CONSTANT)
  Q_PROPERTY(sorvanta::FormField* email READ email CONSTANT)
  Q_PROPERTY(sorvanta::FormField* address READ address CONSTANT)
  // Keeps the digits and "." only ("," becomes ".").
  Q_PROPERTY(sorvanta::FormField* taxRate READ taxRate CONSTANT)
  Q_PROPERTY(sorvanta::FormField* taxName READ taxName CONSTANT)
  Q_PROPERTY(sorvanta::FormField* headerLine READ headerLine CONSTANT)
  Q_PROPERTY(sorvanta::FormField* footerLine READ footerLine CONSTANT)
  // TaxType as an integer: 0 exclusive, 1 inclusive.
  Q_PROPERTY(int taxType READ taxTypeValue WRITE setTaxTypeValue NOTIFY taxTypeChanged)
  // "R$ (BRL)": the selected country's currency, else the store's.
  Q_PROPERTY(QString currencyText READ currencyText NOTIFY currencyTextChanged)
  Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
  // Of the session's store, following it.
  Q_PROPERTY(QString headerHint READ headerHint NOTIFY storeChanged)
  Q_PROPERTY(bool hasLogo READ hasLogo NOTIFY storeChanged)
  // file: URL of the logo, empty without one (the file may be missing).
  Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY storeChanged)
  Q_PROPERTY(bool printLogo READ printLogo NOTIFY storeChanged)

 public:
  explicit StoreSettingsController(StoreSettingsDeps deps, QObject* parent = nullptr);
  ~StoreSettingsController() override;

  // Fills the form from the session's store and looks its country up.
  void onStart() override;
  void onStop() override { stopped_ = true; }

  FormField* name() const { return name_; }
  FormField* phone() const { return phone_; }
  FormField* email() const { return email_; }
  FormField* address() const { return address_; }
  FormField* taxRate() const { return taxRate_; }
  FormField* taxName() const { return taxName_; }
  FormField* headerLine() const { return headerLine_; }
  FormField* footerLine() const { return footerLine_; }
  TaxType taxType() const { return taxType_; }
  void setTaxType(TaxType type);
  int taxTypeValue() const { return static_cast<int>(taxType_); }
  void setTaxTypeValue(int value);
  const QString& currencyText() const { return currencyText_; }
  const std::optional<CountryCurrency>& selectedCountry() const { return country_; }
  bool saving() const { return saving_; }
  QString headerHint() const;
  bool hasLogo() const;
  QUrl logoSource() const;
  bool printLogo() const;

  // The form's values as they stand.
  StoreFormValues values() const;

  // Selects the country of `code` and sets the currency text from it; a
  // code the list lacks selects none and takes the store's currency.
  void loadCountry(const QString& code);

  // Writes the form into the store (storeFromForm), reports
  // "settings.saved.success"; does nothing while a save runs. Returns
  // whether the store was saved.
  QCoro::Task<bool> saveStore();
  // Saves the store with printLogo set, without a message on success.
  QCoro::Task<bool> savePrintLogo(bool print);
  // Asks for a picture; a chosen file is handed to the crop dialog through
  // cropRequested(). Cancelling changes nothing and says nothing.
  QCoro::Task<void> pickLogo();
  // Stores the cropped PNG at `path` as the store's logo and reports
  // "settings.logo_uploaded"; an empty path (the crop was cancelled) does
  // nothing.
  QCoro::Task<bool> storeLogo(QString path);
  // Asks, then saves the store without its logo, deletes the file and
  // reports "settings.logo_removed".
  QCoro::Task<bool> removeLogo();

  // The tab's actions.
  Q_INVOKABLE void save() { saveStore(); }
  Q_INVOKABLE void setPrintLogo(bool print) { savePrintLogo(print); }
  Q_INVOKABLE void uploadLogo() { pickLogo(); }
  Q_INVOKABLE void useCroppedLogo(const QString& path) { storeLogo(path); }
  Q_INVOKABLE void requestRemoveLogo() { removeLogo(); }

 signals:
  void taxTypeChanged();
  void currencyTextChanged();
  void savingChanged();
  void storeChanged();
  // A picture was chosen: the page opens the crop dialog on it and hands
  // the result to useCroppedLogo().
  void cropRequested(const QString& path);

 private:
  const Store* store() const;
  void fill(const Store& store);
  void setSaving(bool saving);
  void setCurrencyText(const QString& text);
  // Saves `store` and makes it the session's; false (logged, the error
  // shown) on failure or when the controller stopped meanwhile.
  QCoro::Task<bool> write(const char* operation, Store store);
  void fail(const char* operation, const QString& why);
  bool gone() const { return stopped_; }

  StoreSettingsDeps deps_;
  FormField* name_;
  FormField* phone_;
  FormField* email_;
  FormField* address_;
  FormField* taxRate_;
  FormField* taxName_;
  FormField* headerLine_;
  FormField* footerLine_;
  TaxType taxType_ = TaxType::exclusive;
  QString currencyText_;
  std::optional<CountryCurrency> country_;
  bool saving_ = false;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_STORE_SETTINGS_CONTROLLER_H_
