#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

#include "app/qt_app.h"

namespace sorvanta {
namespace {

// Each test gets its own empty preference store in a temporary folder.
class AppSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    ASSERT_TRUE(dir_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    QSettings().clear();
  }

  static QVariant stored(const char* key) { return QSettings().value(key); }

  QTemporaryDir dir_;
};

struct RestoreCase {
  const char* name;
  std::optional<bool> savedTheme;
  std::optional<QString> savedLocale;
  bool platformDark;
  bool expectDark;
  QString expectLocale;
  // What the store holds afterwards (absent: nothing written).
  std::optional<bool> storedTheme;
  std::optional<QString> storedLocale;
};

TEST_F(AppSettingsTest, RestoreAppliesAndWritesBackWhatDiffersFromTheStart) {
  const RestoreCase cases[] = {
      {"nothing saved, light platform", {}, {}, false, false, "pt", {}, {}},
      {"nothing saved, dark platform", {}, {}, true, true, "pt", true, {}},
      {"saved light wins over dark platform", false, {}, true, false, "pt", false, {}},
      {"saved dark", true, {}, false, true, "pt", true, {}},
      {"saved english", {}, QStringLiteral("en"), false, false, "en", {}, QStringLiteral("en")},
      {"saved portuguese", {}, QStringLiteral("pt"), false, false, "pt", {}, QStringLiteral("pt")},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    QSettings().clear();
    if (c.savedTheme) QSettings().setValue("theme_mode", *c.savedTheme);
    if (c.savedLocale) QSettings().setValue("locale", *c.savedLocale);
    QSettings().sync();

    const bool platformDark = c.platformDark;
    AppSettingsController settings([platformDark] { return platformDark; });
    EXPECT_FALSE(settings.isDarkMode());
    EXPECT_EQ(settings.locale(), "pt");
    QSignalSpy darkSpy(&settings, &AppSettingsController::isDarkModeChanged);
    settings.onStart();

    EXPECT_EQ(settings.isDarkMode(), c.expectDark);
    EXPECT_EQ(settings.locale(), c.expectLocale);
    EXPECT_EQ(darkSpy.count(), c.expectDark ? 1 : 0);
    const QVariant theme = stored("theme_mode");
    EXPECT_EQ(theme.isValid(), c.storedTheme.has_value());
    if (c.storedTheme) {
      EXPECT_EQ(theme.toBool(), *c.storedTheme);
    }
    const QVariant locale = stored("locale");
    EXPECT_EQ(locale.isValid(), c.storedLocale.has_value());
    if (c.storedLocale) {
      EXPECT_EQ(locale.toString(), *c.storedLocale);
    }
  }
}

TEST_F(AppSettingsTest, ChangesAfterStartAreStoredAndRestoredNextTime) {
  {
    AppSettingsController settings([] { return false; });
    settings.onStart();
    settings.setDarkMode(true);
    settings.setDarkMode(false);
    settings.setDarkMode(true);  // the last of quick toggles is the one kept
    settings.setLocale(QStringLiteral("en"));
    EXPECT_TRUE(stored("theme_mode").toBool());
    EXPECT_EQ(stored("locale").toString(), "en");
  }
  AppSettingsController next([] { return false; });
  next.onStart();
  EXPECT_TRUE(next.isDarkMode());
  EXPECT_EQ(next.locale(), "en");
}

TEST_F(AppSettingsTest, ChangesBeforeTheStartHookAreNotStoredAndEqualValuesNotifyNobody) {
  AppSettingsController settings([] { return false; });
  QSignalSpy localeSpy(&settings, &AppSettingsController::localeChanged);
  settings.setLocale(QStringLiteral("pt"));
  EXPECT_EQ(localeSpy.count(), 0);
  settings.setLocale(QStringLiteral("en"));
  EXPECT_EQ(localeSpy.count(), 1);
  EXPECT_FALSE(stored("locale").isValid());
  EXPECT_EQ(AppSettingsController::instance(), &settings);
}

}  // namespace
}  // namespace sorvanta

namespace sorvanta {
namespace {

TEST(AppThemeTest, ReadableInkReachesTheContrastOfBodyText) {
  const QColor darkCard(0x1B, 0x2A, 0x47);
  const QColor white(Qt::white);
  // The role colours of the staff table on their 12 % chips, both themes.
  for (const QColor& role : {QColor(0x9C, 0x27, 0xB0), QColor(0x0A, 0x5A, 0xFF),
                             QColor(0xFF, 0x98, 0x00), QColor(0x4C, 0xAF, 0x50)}) {
    for (const QColor& card : {darkCard, white}) {
      const QColor chip = QColor::fromRgbF(card.redF() * 0.88 + role.redF() * 0.12,
                                           card.greenF() * 0.88 + role.greenF() * 0.12,
                                           card.blueF() * 0.88 + role.blueF() * 0.12);
      const QColor ink = AppTheme::readableInk(role, chip);
      EXPECT_GE(AppTheme::contrastRatio(ink, chip), 4.5) << role.name().toStdString();
      if (AppTheme::contrastRatio(role, chip) >= 4.5) {
        EXPECT_EQ(ink, role) << "a readable colour stays";
      }
    }
  }
  // The owner's purple on the dark card was about 2:1.
  EXPECT_LT(AppTheme::contrastRatio(QColor(0x9C, 0x27, 0xB0), darkCard), 2.5);
  EXPECT_NEAR(AppTheme::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
}

TEST(AppThemeTest, BodyTextAndTheAccentReadOnEverySurfaceOfBothThemes) {
  AppTheme theme;
  for (const bool dark : {false, true}) {
    theme.setDark(dark);
    const QColor surfaces[] = {theme.pageBackground(), theme.card(), theme.dialog(),
                               theme.surface()};
    for (const QColor& ink : {theme.text(), theme.onSurface(), theme.accentInk()}) {
      for (const QColor& surface : surfaces) {
        EXPECT_GE(AppTheme::contrastRatio(ink, surface), 4.5)
            << (dark ? "dark " : "light ") << ink.name().toStdString() << " on "
            << surface.name().toStdString();
      }
    }
  }
  // The primary blue as text stays the accent of the light theme; on the
  // dark theme's surfaces it gave 2.7:1 to 3.1:1.
  theme.setDark(false);
  EXPECT_EQ(theme.accentInk(), AppTheme::primary());
  theme.setDark(true);
  EXPECT_LT(AppTheme::contrastRatio(AppTheme::primary(), theme.card()), 3.0);
  EXPECT_LT(AppTheme::contrastRatio(AppTheme::primary(), theme.dialog()), 3.1);
}

}  // namespace
}  // namespace sorvanta
