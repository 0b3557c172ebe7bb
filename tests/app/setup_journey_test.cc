// Journeys of a new shop through the real window, on real boxes in a HOME
// of their own: the first start goes to the setup wizard, which ends on
// "/home" signed in as the owner; a restart goes to the PIN sign-in; a
// client whose server is not there lands on the LAN setup page with the
// failure message, and switching back to standalone returns to the start
// route.
//
// CTest runs each journey as its own process on one shared HOME
// (SORVANTA_JOURNEY_HOME), the first start first; run by hand without it,
// the journeys run in order in one process on a temporary HOME.
//
// With SORVANTA_SHOTS_DIR set, the journeys save screenshots of every
// wizard step, the country picker, the LAN setup page in each mode, the
// crop dialog and a reorderable grid being dragged, in the light and the
// dark theme (run under Xvfb with the xcb platform for faithful pictures).
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <QCoroTask>
#include <memory>

#include "app/core/app_settings_controller.h"
#include "app/app_shell.h"
#include "app/core/controller_registry.h"
#include "app/data_wiring.h"
#include "app/lan_wiring.h"
#include "app/core/ui_text.h"
#include "data/offline_db.h"
#include "data/setup_repositories.h"
#include "lan/lan_service.h"
#include "app/core/session_controller.h"
#include "app/core/notification_center.h"
#include "app/journey/journey_window.h"

namespace sorvanta {
namespace {

constexpr int kWaitMs = 8000;

class Journey {
 public:
  // The application of this process; `fresh` empties its HOME first (only
  // before the application exists).
  static Journey& get(bool fresh = false) {
    if (!instance()) instance() = new Journey(fresh);
    return *instance();
  }

  Router& router() { return shell_->router(); }
  AppShell& shell() { return *shell_; }
  QQuickWindow* window() { return window_->window(); }
  const QStringList& messages() const { return messages_; }

  // Closes the window and the engine before the controllers they show, and
  // those before the application, so nothing outlives what it reads.
  static void tearDown() {
    Journey* journey = instance();
    if (!journey) return;
    journey->window_.reset();
    journey->shell_.reset();
    ControllerRegistry::instance().clear();
    delete journey->app_;
    journey->app_ = nullptr;
  }

  void start() { window_->start(); }
  bool waitForRoute(const char* route) { return window_->waitForRoute(route); }

  bool waitForMessage(const QString& text) {
    return QTest::qWaitFor([&] { return messages_.contains(text); }, kWaitMs);
  }

  QQuickItem* find(const char* name, QObject* in = nullptr) { return window_->find(name, in); }
  void click(const char* name, QObject* in = nullptr) { window_->click(name, in); }
  void clickItem(QQuickItem* item) { window_->clickItem(item); }
  void typeText(const char* text) { window_->typeText(text); }
  void shoot(const char* name) { window_->shoot(name); }

  // Clicks the text input of a labelled field and types.
  void typeInto(const char* field, const char* text) {
    QQuickItem* input = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          QQuickItem* f = find(field);
          input = f ? find("fieldInput", f) : nullptr;
          return input && input->isVisible();
        },
        kWaitMs))
        << field;
    clickItem(input);
    typeText(text);
  }

 private:
  explicit Journey(bool fresh) {
    const QByteArray shared = qgetenv("SORVANTA_JOURNEY_HOME");
    QString home;
    if (shared.isEmpty()) {
      temp_ = std::make_unique<QTemporaryDir>();
      home = temp_->path();
    } else {
      home = QString::fromLocal8Bit(shared);
      if (fresh) QDir(home).removeRecursively();
      QDir().mkpath(home);
    }
    app_ = testing::makeJourneyApp(home);
    shell_ = std::make_unique<AppShell>(dataSessionLookups(), connectShellToLan());
    shell_->settings().setLocale(QStringLiteral("en"));
    window_ = std::make_unique<testing::JourneyWindow>(*shell_, kWaitMs, /*settleMs=*/450);
    NotificationCenter& center = NotificationCenter::instance();
    // Bars come and go ten times faster; each is still seen in turn.
    center.setTiming(100, 100);
    QObject::connect(&center, &NotificationCenter::changed, app_, [this, &center] {
      if (center.showing() && (messages_.isEmpty() || messages_.last() != center.message())) {
        messages_.append(center.message());
      }
    });
    QCoro::waitFor(OfflineDB::init());
  }

  static Journey*& instance() {
    static Journey* journey = nullptr;
    return journey;
  }

  std::unique_ptr<QTemporaryDir> temp_;
  QGuiApplication* app_ = nullptr;
  std::unique_ptr<AppShell> shell_;
  std::unique_ptr<testing::JourneyWindow> window_;
  QStringList messages_;
};

[[maybe_unused]] ::testing::Environment* const kJourneyEnvironment =
    ::testing::AddGlobalTestEnvironment(new testing::ShutdownAfterTests<&Journey::tearDown>);

SessionController& session() { return *SessionController::instance(); }

TEST(SetupJourney, FirstStartRunsTheWizardAndEndsSignedInAsTheOwner) {
  Journey& j = Journey::get(/*fresh=*/true);
  if (j.window()) GTEST_SKIP() << "the data folder of this process is not fresh any more";
  testing::QmlErrorWatch qmlErrors;
  j.start();
  ASSERT_TRUE(j.waitForRoute("/setup"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.find("setupWizardPage") != nullptr; }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.find("storeNameField") != nullptr; }, kWaitMs));
  j.shoot("wizard_step1_store");

  // Next without a store name: the message under the field, same step.
  j.click("setupNextButton");
  const QString nameRequired = uiText(QStringLiteral("setup.validation.store_name_required"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* error = j.find("fieldError", j.find("storeNameField"));
        return error && error->isVisible() && error->property("text").toString() == nameRequired;
      },
      kWaitMs));
  j.shoot("wizard_step1_store_required");

  j.typeInto("storeNameField", "Padaria Aurora");
  // Tab past the country to the phone, as a keyboard user goes on.
  QTest::keyClick(j.window(), Qt::Key_Tab);
  QTest::keyClick(j.window(), Qt::Key_Tab);
  j.typeText("11 5555 0100");

  // The country: searched in the picker and chosen.
  j.click("countryPickerField");
  QQuickItem* search = nullptr;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* s = j.find("countrySearch");
        search = s ? j.find("searchInput", s) : nullptr;
        return search && search->isVisible();
      },
      kWaitMs));
  QTest::qWait(300);  // the sheet has risen
  j.shoot("wizard_country_picker");
  j.clickItem(search);
  j.typeText("brazil");
  j.click("countryTile_BR");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* text = j.find("countryFieldText");
        return text && text->property("text").toString() == QLatin1String("Brazil");
      },
      kWaitMs));
  j.shoot("wizard_step1_store_filled");

  j.click("setupNextButton");
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.find("ownerNameField") != nullptr; }, kWaitMs));
  j.typeInto("ownerNameField", "Helena Prado");
  j.typeInto("ownerEmailField", "helena@example.com");
  j.shoot("wizard_step2_owner");
  j.click("setupNextButton");

  // The PIN twice: first a confirmation that differs.
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.find("pinField") != nullptr; }, kWaitMs));
  j.typeInto("pinField", "2468");
  j.typeInto("confirmPinField", "2469");
  j.click("setupNextButton");
  const QString mismatch = uiText(QStringLiteral("setup.pin_mismatch"));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* error = j.find("fieldError", j.find("confirmPinField"));
        return error && error->isVisible() && error->property("text").toString() == mismatch;
      },
      kWaitMs));
  j.shoot("wizard_step3_pin_mismatch");
  QQuickItem* confirm = j.find("fieldInput", j.find("confirmPinField"));
  j.clickItem(confirm);
  QTest::keyClick(j.window(), Qt::Key_Backspace);
  j.typeText("8");
  j.shoot("wizard_step3_pin");
  j.click("setupNextButton");

  ASSERT_TRUE(j.waitForRoute("/home"));
  ASSERT_TRUE(session().currentUser().has_value());
  EXPECT_EQ(session().currentUser()->name, "Helena Prado");
  EXPECT_EQ(session().currentUser()->role, UserRole::owner);
  ASSERT_TRUE(session().currentStore().has_value());
  EXPECT_EQ(session().currentStore()->name, "Padaria Aurora");
  EXPECT_EQ(session().currentStore()->countryCode, "BR");
  EXPECT_EQ(session().currentStore()->currencyCode, "BRL");
  EXPECT_EQ(session().currentStore()->phone, "11 5555 0100");

  // What was stored: one store, one owner.
  const std::optional<Store> stored = QCoro::waitFor(StoreRepository::get());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->id, session().currentStore()->id);
  const std::vector<User> users = QCoro::waitFor(fetchUsers());
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].id, stored->ownerId);
  EXPECT_TRUE(users[0].permissions.empty());
  // Leaving the wizard took its steps down without a script error.
  EXPECT_TRUE(qmlErrors.errors().isEmpty()) << qmlErrors.errors().join('\n').toStdString();
}

TEST(SetupJourney, ARestartGoesToThePinSignIn) {
  Journey& j = Journey::get();
  j.start();
  ASSERT_TRUE(j.waitForRoute("/login"));
  ASSERT_TRUE(session().currentStore().has_value());
  EXPECT_EQ(session().currentStore()->name, "Padaria Aurora");
  // The owner's PIN from the wizard signs in.
  for (const char* key : {"key_2", "key_4", "key_6", "key_8"}) j.click(key);
  ASSERT_TRUE(j.waitForRoute("/home"));
  EXPECT_EQ(session().currentUser()->name, "Helena Prado");
}

TEST(SetupJourney, AClientWhoseServerIsGoneLandsOnTheLanSetupPage) {
  Journey& j = Journey::get();
  // A port on loopback where nothing listens any more.
  quint16 deadPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    deadPort = probe.serverPort();
  }
  LanService::saveConfig(LanConfig{LanMode::client, "127.0.0.1", deadPort, "journey-key"});

  j.start();
  ASSERT_TRUE(j.waitForRoute("/server-setup"));
  EXPECT_TRUE(j.waitForMessage(uiText(QStringLiteral("lan.test_failed"))));
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.find("lanSetupPage") != nullptr; }, kWaitMs));
  // The page opens on the stored client configuration.
  QQuickItem* ip = j.find("fieldInput", j.find("serverIpField"));
  ASSERT_NE(ip, nullptr);
  EXPECT_EQ(ip->property("text").toString(), "127.0.0.1");
  QTest::qWait(200);
  j.shoot("lan_setup_client");

  // Saving the client again still fails its test and keeps the role.
  j.click("saveLanButton");
  EXPECT_TRUE(j.waitForMessage(uiText(QStringLiteral("lan.test_before_save"))));
  EXPECT_EQ(LanService::mode(), LanMode::client);

  j.click("modeServer");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* key = j.find("serverKeyText");
        return key && key->isVisible() && !key->property("text").toString().isEmpty();
      },
      kWaitMs));
  j.shoot("lan_setup_server");

  j.click("modeStandalone");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !j.find("firewallNote")->isVisible(); }, kWaitMs));
  j.shoot("lan_setup_standalone");
  j.click("saveLanButton");
  // Back to the start route, which decides again: a store, so the sign-in.
  ASSERT_TRUE(j.waitForRoute("/"));
  ASSERT_TRUE(j.waitForRoute("/login"));
  EXPECT_EQ(LanService::mode(), LanMode::standalone);
  const std::optional<LanConfig> stored = LanService::readConfig();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->mode, LanMode::standalone);
  EXPECT_EQ(stored->serverIp, "127.0.0.1");
}

// Only for the screenshots: the crop dialog and a reorderable grid.
TEST(SetupJourney, SharedPartsForTheScreenshots) {
  if (qgetenv("SORVANTA_SHOTS_DIR").isEmpty()) GTEST_SKIP() << "no screenshots asked";
  Journey& j = Journey::get();
  j.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return j.router().currentRoute() != "/"; }, kWaitMs));

  // A picture to crop.
  QTemporaryDir dir;
  QImage picture(900, 600, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      picture.setPixel(x, y, qRgb(20 + x * 200 / 900, 90 + y * 120 / 600, 200 - x * 100 / 900));
    }
  }
  const QString file = dir.filePath("shelf.png");
  ASSERT_TRUE(picture.save(file));

  QQmlComponent component(&j.shell().engine(), QUrl(QStringLiteral("qrc:/journey/PartsGallery.qml")));
  std::unique_ptr<QObject> gallery(component.create());
  ASSERT_NE(gallery, nullptr) << component.errorString().toStdString();
  auto* item = qobject_cast<QQuickItem*>(gallery.get());
  item->setParentItem(j.window()->contentItem());
  item->setSize(j.window()->contentItem()->size());
  item->setZ(50);

  // A card held and dragged two cells on, half way through the slide.
  QQuickItem* from = j.find("reorderCell_1");
  QQuickItem* to = j.find("reorderCell_3");
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  const QPoint a = from->mapToScene({from->width() / 2, from->height() / 2}).toPoint();
  const QPoint b = to->mapToScene({to->width() / 2 + 20, to->height() / 2 + 10}).toPoint();
  QTest::mousePress(j.window(), Qt::LeftButton, {}, a);
  QTest::qWait(650);
  for (int s = 1; s <= 10; ++s) QTest::mouseMove(j.window(), a + (b - a) * s / 10, 15);
  j.shoot("reorderable_grid_drag");
  QTest::mouseRelease(j.window(), Qt::LeftButton, {}, b);

  QMetaObject::invokeMethod(gallery.get(), "openCrop", Q_ARG(QVariant, file));
  QTest::qWait(400);
  j.shoot("crop_dialog");
  QMetaObject::invokeMethod(gallery.get(), "rotateCrop");
  j.shoot("crop_dialog_turned");
}

}  // namespace
}  // namespace sorvanta
