// The store settings: the rules of a save as a table, and the controller
// with fake record and file operations (the logo is never lost, the
// session's store follows every write, failures say so and change nothing).
#include "settings/store_settings_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/app_settings_controller.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "app/qt_app.h"
#include "data/await_task.h"
#include "settings/store_form.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

const Instant kCreated = Instant{std::chrono::sys_days{std::chrono::year{2024} / 1 / 2}};
const Instant kNow = Instant{std::chrono::sys_days{std::chrono::year{2025} / 6 / 7}};

Store storeInReais() {
  Store store;
  store.id = "0123456789abcdef01234567";
  store.ownerId = "76543210fedcba9876543210";
  store.name = "Padaria Central";
  store.taxRate = 16;
  store.taxName = "ICMS";
  store.taxType = TaxType::exclusive;
  store.countryCode = "BR";
  store.currencyCode = "BRL";
  store.currencySymbol = "R$";
  store.phone = "11 5555-0000";
  store.email = "loja@example.com";
  store.address = "Rua A, 1";
  store.headerLine = "CNPJ 00.000.000/0001-00";
  store.footerLine = "Volte sempre";
  store.logoPath = "images/store/0123456789abcdef01234567/old.png";
  store.printLogo = false;
  store.synced = true;
  store.createdAt = kCreated;
  return store;
}

StoreFormValues typed(std::function<void(StoreFormValues&)> edit) {
  StoreFormValues form = storeFormValues(storeInReais());
  edit(form);
  return form;
}

TEST(StoreForm, FillsTheFieldsFromTheStoreWithTheShortestTaxRate) {
  Store store = storeInReais();
  store.phone.reset();
  StoreFormValues form = storeFormValues(store);
  EXPECT_EQ(form.name, "Padaria Central");
  EXPECT_EQ(form.phone, "");
  EXPECT_EQ(form.headerLine, "CNPJ 00.000.000/0001-00");
  EXPECT_EQ(form.taxName, "ICMS");
  struct Case {
    double rate;
    const char* shown;
  };
  for (const Case& c : {Case{16, "16.0"}, Case{7.25, "7.25"}, Case{0, "0.0"}, Case{0.1, "0.1"}}) {
    store.taxRate = c.rate;
    EXPECT_EQ(storeFormValues(store).taxRate, QString::fromLatin1(c.shown)) << c.rate;
  }
}

TEST(StoreForm, ASaveWritesTheFormByItsRules) {
  const Store old = storeInReais();
  const CountryCurrency mozambique{"MZ", "MZN", "MT"};
  struct Case {
    const char* what;
    StoreFormValues form;
    std::optional<CountryCurrency> country;
    std::function<void(Store&)> expect;  // the changes from `old`, beyond synced and updatedAt
  };
  const std::vector<Case> cases = {
      {"nothing edited", storeFormValues(old), std::nullopt, [](Store&) {}},
      {"name trimmed", typed([](auto& f) { f.name = "  Padaria Nova \t"; }), std::nullopt,
       [](Store& s) { s.name = "Padaria Nova"; }},
      {"blank name keeps the old", typed([](auto& f) { f.name = "   "; }), std::nullopt,
       [](Store&) {}},
      {"emptied phone is absent", typed([](auto& f) { f.phone = ""; }), std::nullopt,
       [](Store& s) { s.phone.reset(); }},
      {"blank texts are absent",
       typed([](auto& f) { f.email = f.address = f.headerLine = f.footerLine = "  "; }),
       std::nullopt,
       [](Store& s) { s.email.reset(), s.address.reset(), s.headerLine.reset(), s.footerLine.reset(); }},
      {"texts trimmed", typed([](auto& f) { f.footerLine = " Obrigado! "; }), std::nullopt,
       [](Store& s) { s.footerLine = "Obrigado!"; }},
      {"tax rate read", typed([](auto& f) { f.taxRate = "7.5"; }), std::nullopt,
       [](Store& s) { s.taxRate = 7.5; }},
      {"two decimal points read 0", typed([](auto& f) { f.taxRate = "1.2.3"; }), std::nullopt,
       [](Store& s) { s.taxRate = 0; }},
      {"empty rate reads 0", typed([](auto& f) { f.taxRate = ""; }), std::nullopt,
       [](Store& s) { s.taxRate = 0; }},
      {"a lone point reads 0", typed([](auto& f) { f.taxRate = "."; }), std::nullopt,
       [](Store& s) { s.taxRate = 0; }},
      {"tax name trimmed, may be empty", typed([](auto& f) { f.taxName = "  "; }), std::nullopt,
       [](Store& s) { s.taxName = ""; }},
      {"tax type", typed([](auto& f) { f.taxType = TaxType::inclusive; }), std::nullopt,
       [](Store& s) { s.taxType = TaxType::inclusive; }},
      {"selected country's currency written", storeFormValues(old), mozambique,
       [](Store& s) { s.countryCode = "MZ", s.currencyCode = "MZN", s.currencySymbol = "MT"; }},
  };
  for (const Case& c : cases) {
    Store expected = old;
    c.expect(expected);
    expected.synced = false;
    expected.updatedAt = kNow;
    EXPECT_EQ(storeFromForm(old, c.form, c.country, kNow), expected) << c.what;
  }
}

TEST(StoreForm, TheReceiptHeaderHintOfMozambiqueIsTheSameInBothLanguages) {
  AppSettingsController settings([] { return false; });
  std::vector<QString> otherHints;
  for (const char* language : {"pt", "en"}) {
    settings.setLocale(QString::fromLatin1(language));
    EXPECT_EQ(receiptHeaderHint("MZ"), "Ex: NUIT: 123456789") << language;
    EXPECT_EQ(receiptHeaderHint("BR"), uiText("settings.receipt_header_line_hint")) << language;
    otherHints.push_back(receiptHeaderHint("BR"));
  }
  EXPECT_NE(otherHints[0], otherHints[1]) << "any other store's hint is translated";
  EXPECT_NE(otherHints[1], "settings.receipt_header_line_hint");
}

// The store box and the logo files, in memory, with a log of what was done
// in order.
struct Fakes {
  std::optional<Store> stored;
  std::set<QString> files;
  std::vector<std::string> log;
  bool failSave = false;
  bool failWrite = false;
  std::optional<QString> picked;
  std::optional<bool> confirmAnswer = true;
  int confirmations = 0;
  int nextFile = 1;
  std::vector<std::pair<SnackType, QString>> said;

  StoreSettingsDeps deps(SessionController* session) {
    StoreSettingsDeps d;
    d.session = session;
    d.saveStore = [this](Store store) -> QCoro::Task<void> {
      if (failSave) throw std::runtime_error("disk full");
      log.push_back("save " + store.logoPath.value_or("-"));
      stored = store;
      co_return;
    };
    d.writeLogo = [this](QByteArray png, QString storeId) -> QCoro::Task<QString> {
      if (failWrite) throw std::runtime_error("no space");
      EXPECT_EQ(png, "png-bytes");
      const QString path = "images/store/" + storeId + "/new" + QString::number(nextFile++) + ".png";
      files.insert(path);
      log.push_back("write " + path.toStdString());
      co_return path;
    };
    d.deleteLogo = [this](QString, QString path) -> QCoro::Task<bool> {
      log.push_back("delete " + path.toStdString());
      co_return files.erase(path) > 0;
    };
    d.resolvePath = [](const QString& path) { return "/data/" + path; };
    d.findCountry = [](const QString& code) -> std::optional<CountryCurrency> {
      if (code == "BR") return CountryCurrency{"BR", "BRL", "R$"};
      return std::nullopt;
    };
    d.pickPicture = [this]() -> QCoro::Task<std::optional<QString>> { co_return picked; };
    d.confirmRemoveLogo = [this]() -> QCoro::Task<std::optional<bool>> {
      ++confirmations;
      co_return confirmAnswer;
    };
    d.feedback.notify = [this](SnackType type, const QString& message) {
      said.emplace_back(type, message);
    };
    return d;
  }
};

class StoreSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    Store store = storeInReais();
    fakes_.files.insert(QString::fromStdString(*store.logoPath));
    session_.setStore(store);
    controller_ = std::make_unique<StoreSettingsController>(fakes_.deps(&session_));
    controller_->onStart();
    // A cropped picture in the temporary folder.
    cropped_ = dir_.filePath("cropped.png");
    QFile file(cropped_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("png-bytes");
  }

  const Store& sessionStore() { return *session_.currentStore(); }
  std::vector<QString> messages() const {
    std::vector<QString> texts;
    for (const auto& [type, text] : fakes_.said) texts.push_back(text);
    return texts;
  }

  ManualClock clock_{kNow};
  ScopedClock pinned_{clock_};
  SessionController session_;
  Fakes fakes_;
  std::unique_ptr<StoreSettingsController> controller_;
  QTemporaryDir dir_;
  QString cropped_;
};

TEST_F(StoreSettingsTest, StartsWithTheFormOfTheStoreAndTheCountrysCurrency) {
  EXPECT_EQ(controller_->name()->text(), "Padaria Central");
  EXPECT_EQ(controller_->taxRate()->text(), "16.0");
  EXPECT_EQ(controller_->taxType(), TaxType::exclusive);
  EXPECT_EQ(controller_->currencyText(), "R$ (BRL)");
  ASSERT_TRUE(controller_->selectedCountry());
  EXPECT_EQ(controller_->headerHint(), uiText("settings.receipt_header_line_hint"));
  EXPECT_TRUE(controller_->hasLogo());
  EXPECT_EQ(controller_->logoSource(),
            QUrl::fromLocalFile("/data/images/store/0123456789abcdef01234567/old.png"));

  // A country the list lacks: none selected, the store's own currency.
  controller_->loadCountry("XX");
  EXPECT_FALSE(controller_->selectedCountry());
  EXPECT_EQ(controller_->currencyText(), "R$ (BRL)");

  // The tax rate field keeps digits and points only, a comma as a point.
  controller_->taxRate()->setText("1a2,5%");
  EXPECT_EQ(controller_->taxRate()->text(), "12.5");
}

TEST_F(StoreSettingsTest, SavingWritesTheStoreAndMakesItTheSessions) {
  QSignalSpy saving(controller_.get(), &StoreSettingsController::savingChanged);
  controller_->name()->setText("  Padaria Nova ");
  controller_->phone()->setText("");
  controller_->taxRate()->setText("7.5");
  controller_->setTaxType(TaxType::inclusive);
  ASSERT_TRUE(awaitTask(controller_->saveStore()));
  EXPECT_EQ(saving.count(), 2) << "on, then off";
  EXPECT_FALSE(controller_->saving());
  ASSERT_TRUE(fakes_.stored);
  EXPECT_EQ(*fakes_.stored, sessionStore());
  EXPECT_EQ(sessionStore().name, "Padaria Nova");
  EXPECT_FALSE(sessionStore().phone);
  EXPECT_EQ(sessionStore().taxRate, 7.5);
  EXPECT_EQ(sessionStore().taxType, TaxType::inclusive);
  EXPECT_FALSE(sessionStore().synced);
  EXPECT_EQ(sessionStore().updatedAt, kNow);
  EXPECT_EQ(messages(), std::vector<QString>{uiText("settings.saved.success")});
}

TEST_F(StoreSettingsTest, AFailedWriteSaysSoAndLeavesTheSessionsStore) {
  const Store before = sessionStore();
  fakes_.failSave = true;
  controller_->name()->setText("Outra");
  EXPECT_FALSE(awaitTask(controller_->saveStore()));
  EXPECT_FALSE(controller_->saving());
  EXPECT_FALSE(awaitTask(controller_->savePrintLogo(true)));
  EXPECT_EQ(sessionStore(), before);
  EXPECT_EQ(controller_->name()->text(), "Outra") << "the typed text stays";
  EXPECT_EQ(messages(), std::vector<QString>(2, uiText("common.error_occurred")));

  // Without a store in the session nothing is written.
  session_.setStore(std::nullopt);
  fakes_.failSave = false;
  EXPECT_FALSE(awaitTask(controller_->saveStore()));
  EXPECT_FALSE(fakes_.stored);
}

TEST_F(StoreSettingsTest, ThePrintLogoSwitchSavesAtOnceWithoutAMessage) {
  ASSERT_TRUE(awaitTask(controller_->savePrintLogo(true)));
  EXPECT_TRUE(sessionStore().printLogo);
  EXPECT_TRUE(controller_->printLogo());
  EXPECT_EQ(sessionStore().name, "Padaria Central");
  EXPECT_FALSE(sessionStore().synced);
  EXPECT_TRUE(messages().empty());
}

TEST_F(StoreSettingsTest, ANewLogoIsSavedBeforeTheOldFileGoes) {
  QSignalSpy crop(controller_.get(), &StoreSettingsController::cropRequested);
  fakes_.picked = QStringLiteral("/home/owner/logo.jpg");
  awaitTask(controller_->pickLogo());
  ASSERT_EQ(crop.count(), 1);
  EXPECT_EQ(crop.at(0).at(0).toString(), "/home/owner/logo.jpg");

  ASSERT_TRUE(awaitTask(controller_->storeLogo(cropped_)));
  const std::string fresh = "images/store/0123456789abcdef01234567/new1.png";
  EXPECT_EQ(fakes_.log, (std::vector<std::string>{
                            "write " + fresh, "save " + fresh,
                            "delete images/store/0123456789abcdef01234567/old.png"}));
  EXPECT_EQ(sessionStore().logoPath, fresh);
  EXPECT_EQ(fakes_.files, (std::set<QString>{QString::fromStdString(fresh)}));
  EXPECT_FALSE(QFile::exists(cropped_)) << "the cropped copy is removed once stored";
  EXPECT_EQ(messages(), std::vector<QString>{uiText("settings.logo_uploaded")});
}

TEST_F(StoreSettingsTest, AFailedSaveOfANewLogoKeepsTheOldOne) {
  const Store before = sessionStore();
  fakes_.failSave = true;
  EXPECT_FALSE(awaitTask(controller_->storeLogo(cropped_)));
  EXPECT_EQ(sessionStore(), before);
  EXPECT_EQ(fakes_.files, (std::set<QString>{QString::fromStdString(*before.logoPath)}))
      << "the new file is deleted, the old one kept";
  EXPECT_EQ(messages(), std::vector<QString>{uiText("common.error_occurred")});

  // A file that cannot be written changes nothing either.
  fakes_.failSave = false;
  fakes_.failWrite = true;
  EXPECT_FALSE(awaitTask(controller_->storeLogo(cropped_)));
  EXPECT_EQ(sessionStore(), before);
  EXPECT_EQ(fakes_.files.size(), 1u);
}

TEST_F(StoreSettingsTest, CancellingThePickerOrTheCropChangesNothingAndSaysNothing) {
  QSignalSpy crop(controller_.get(), &StoreSettingsController::cropRequested);
  fakes_.picked.reset();
  awaitTask(controller_->pickLogo());
  EXPECT_EQ(crop.count(), 0);
  EXPECT_FALSE(awaitTask(controller_->storeLogo(QString())));
  EXPECT_TRUE(fakes_.log.empty());
  EXPECT_TRUE(messages().empty());
}

TEST_F(StoreSettingsTest, RemovingTheLogoAsksThenSavesThenDeletesTheFile) {
  const std::string old = *sessionStore().logoPath;
  fakes_.confirmAnswer = false;
  EXPECT_FALSE(awaitTask(controller_->removeLogo()));
  fakes_.confirmAnswer.reset();  // the dialog dismissed
  EXPECT_FALSE(awaitTask(controller_->removeLogo()));
  EXPECT_EQ(fakes_.confirmations, 2);
  EXPECT_TRUE(fakes_.log.empty());
  EXPECT_TRUE(controller_->hasLogo());

  // A failed save keeps the record and its file.
  fakes_.confirmAnswer = true;
  fakes_.failSave = true;
  EXPECT_FALSE(awaitTask(controller_->removeLogo()));
  EXPECT_EQ(sessionStore().logoPath, old);
  EXPECT_EQ(fakes_.files.size(), 1u);

  fakes_.failSave = false;
  ASSERT_TRUE(awaitTask(controller_->removeLogo()));
  EXPECT_EQ(fakes_.log, (std::vector<std::string>{"save -", "delete " + old}));
  EXPECT_FALSE(sessionStore().logoPath);
  EXPECT_FALSE(controller_->hasLogo());
  EXPECT_TRUE(controller_->logoSource().isEmpty());
  EXPECT_TRUE(fakes_.files.empty());
  EXPECT_EQ(messages(), (std::vector<QString>{uiText("common.error_occurred"),
                                              uiText("settings.logo_removed")}));
}

}  // namespace
}  // namespace sorvanta
