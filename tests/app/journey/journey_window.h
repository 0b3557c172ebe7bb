// What every journey through the real window shares: a HOME of its own for
// the process, and the window of an AppShell driven like a user does (find
// an item by its objectName, click it, type, wait for a route) with
// screenshots in both themes when SORVANTA_SHOTS_DIR is set (run under Xvfb
// with the xcb platform for faithful pictures).
#ifndef SORVANTA_TESTS_APP_JOURNEY_JOURNEY_WINDOW_H_
#define SORVANTA_TESTS_APP_JOURNEY_JOURNEY_WINDOW_H_

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cstdlib>
#include <functional>

#include "app/app_shell.h"
#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"

namespace sorvanta::testing {

// Points HOME, the XDG folders and a private 0700 runtime folder at `home`,
// so preferences and the data folder are the journey's own.
inline void useJourneyHome(const QString& home) {
  const QByteArray h = home.toLocal8Bit();
  qputenv("HOME", h);
  qputenv("XDG_CONFIG_HOME", h + "/.config");
  qputenv("XDG_DATA_HOME", h + "/.local/share");
  QDir(home).mkpath(QStringLiteral("run"));
  QFile::setPermissions(home + QStringLiteral("/run"),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", h + "/run");
}

// The process's application for a journey on `home` (useJourneyHome),
// prepared as the application prepares its own. Call once; it lives until
// the process ends.
inline QGuiApplication* makeJourneyApp(const QString& home) {
  useJourneyHome(home);
  static int argc = 1;
  static char name[] = "sorvanta_journey";
  static char* argv[] = {name, nullptr};
  auto* app = new QGuiApplication(argc, argv);
  prepareApplication(*app);
  return app;
}

// The object name of the sidebar entry labelled `labelKey` ("nav.staff"),
// from the page the features declare under that label.
inline QByteArray navEntry(const AppShell& shell, const char* labelKey) {
  for (const Feature& feature : shell.features().features()) {
    for (const PageDescriptor& page : feature.pages) {
      if (page.labelKey == QLatin1String(labelKey)) return "nav_" + QByteArray::number(page.index);
    }
  }
  ADD_FAILURE() << "no page labelled " << labelKey;
  return "nav_none";
}

// Calls `Shutdown` once every test of the process has run, so a journey's
// window and shell go before the process's static objects (the controller
// registry among them) and no page is left to redraw while they go.
template <void (*Shutdown)()>
class ShutdownAfterTests : public ::testing::Environment {
 public:
  void TearDown() override { Shutdown(); }
};

// The script errors QML reports while one of these lives ("TypeError",
// "ReferenceError" lines of the log); every line still reaches the log.
class QmlErrorWatch {
 public:
  QmlErrorWatch() : previous_(qInstallMessageHandler(&QmlErrorWatch::collect)) {
    errors().clear();
    previousHandler() = previous_;
  }
  ~QmlErrorWatch() { qInstallMessageHandler(previous_); }
  static QStringList& errors() {
    static QStringList e;
    return e;
  }

 private:
  static QtMessageHandler& previousHandler() {
    static QtMessageHandler h = nullptr;
    return h;
  }
  static void collect(QtMsgType type, const QMessageLogContext& context, const QString& m) {
    if (m.contains(QLatin1String("TypeError")) || m.contains(QLatin1String("ReferenceError")))
      errors() << m;
    if (previousHandler()) previousHandler()(type, context, m);
  }
  QtMessageHandler previous_;
};

class JourneyWindow {
 public:
  // `settleMs`: the wait before each screenshot, for animations and the
  // theme to settle.
  JourneyWindow(AppShell& shell, int waitMs, int settleMs)
      : shell_(shell), waitMs_(waitMs), settleMs_(settleMs) {}

  QQuickWindow* window() const { return window_; }
  AppShell& shell() const { return shell_; }

  // Shows the window on the start route once; later calls go back to "/"
  // as a saved LAN setup does, so the start routine runs again.
  void start() {
    if (!window_) {
      ASSERT_TRUE(shell_.load());
      window_ = qobject_cast<QQuickWindow*>(shell_.engine().rootObjects().first());
      ASSERT_NE(window_, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    } else {
      shell_.router().replaceAll(QStringLiteral("/"));
    }
  }

  // Forgets the window (its engine goes with the shell).
  void forget() { window_ = nullptr; }

  bool waitForRoute(const char* route) {
    return QTest::qWaitFor(
        [&] { return shell_.router().currentRoute() == QLatin1String(route); }, waitMs_);
  }

  // The item of that name under `in` (else the whole window), through the
  // visual tree as well: list delegates and popups have no QObject parent.
  QQuickItem* find(const char* name, QObject* in = nullptr) const {
    return findIn(in ? in : window_->contentItem(), QString::fromLatin1(name));
  }

  static QQuickItem* findIn(QObject* object, const QString& name) {
    if (!object) return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && object->objectName() == name) return item;
    for (QObject* child : object->children()) {
      if (QQuickItem* found = findIn(child, name)) return found;
    }
    if (item) {
      for (QQuickItem* child : item->childItems()) {
        if (child->parent() == object) continue;  // seen above
        if (QQuickItem* found = findIn(child, name)) return found;
      }
    }
    return nullptr;
  }

  // The object of that name under `object`, items and other objects alike
  // (a dialog or a menu is a popup, no item).
  static QObject* findObjectIn(QObject* object, const QString& name) {
    if (!object) return nullptr;
    if (object->objectName() == name) return object;
    for (QObject* child : object->children()) {
      if (QObject* found = findObjectIn(child, name)) return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
      for (QQuickItem* child : item->childItems()) {
        if (child->parent() == object) continue;
        if (QObject* found = findObjectIn(child, name)) return found;
      }
    }
    return nullptr;
  }

  // Waits until the popup named `name` is open (done with its opening
  // animation, which a press may miss) and gives its content item; null
  // when it did not open.
  QQuickItem* waitPopupOpened(const char* name) {
    QQuickItem* body = nullptr;
    const bool opened = QTest::qWaitFor(
        [&] {
          QObject* popup = findObjectIn(window_->contentItem(), QString::fromLatin1(name));
          body = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
          return popup && popup->property("opened").toBool() && body && body->isVisible();
        },
        waitMs_);
    return opened ? body : nullptr;
  }

  // Waits until the dialog whose content item carries `name` is fully open
  // (visible, its opening animation done).
  bool waitContentOpened(const char* name) {
    return QTest::qWaitFor(
        [&] {
          QQuickItem* content = find(name);
          QQuickItem* popup = content;
          while (popup && qstrcmp(popup->metaObject()->className(), "QQuickPopupItem") != 0) {
            popup = popup->parentItem();
          }
          return content && content->isVisible() && popup && popup->opacity() > 0.999 &&
                 popup->scale() > 0.999;
        },
        waitMs_);
  }

  // Whether the popup named `name` is on screen.
  bool popupShown(const char* name) const {
    QObject* popup = findObjectIn(window_->contentItem(), QString::fromLatin1(name));
    return popup && popup->property("visible").toBool();
  }

  // Waits for a visible, enabled item and clicks its centre.
  void click(const char* name, QObject* in = nullptr) {
    QQuickItem* item = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          item = find(name, in);
          return item && item->isVisible() && item->isEnabled();
        },
        waitMs_))
        << name;
    clickItem(item);
  }

  void clickItem(QQuickItem* item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window_, Qt::LeftButton, {}, centre.toPoint());
  }

  // Key presses into the focused item (plain ASCII).
  void typeText(const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window_, *c);
  }

  // The contrast (1 to 21) between the colour of the text item `label` and
  // what `shot` (a grab of the window) shows at the scene point `behind`.
  static double contrastOn(const QImage& shot, QQuickItem* label, QPointF behind) {
    const QPoint at = (behind * shot.devicePixelRatio()).toPoint();
    return AppTheme::contrastRatio(label->property("color").value<QColor>(), shot.pixelColor(at));
  }

  // The texts on screen under `in` (else the whole window, dialogs and
  // tool tips included) that are cut short: each visible Text item, field
  // hints among them, whose `truncated` is true, as "objectName 'text'".
  QStringList cutTexts(QQuickItem* in = nullptr) const {
    QStringList cut;
    forEachShownText(in ? in : window_->contentItem(), [&](QQuickItem* text) {
      if (text->property("truncated").toBool()) cut << describe(text);
    });
    return cut;
  }

  // The texts on screen under `in` (else the whole window; while a modal
  // dialog dims the window, the open popups only) whose colour
  // contrasts by less than `minRatio` with the surface drawn behind them,
  // as "objectName 'text' #ink on #surface: 2.7:1"; an icon of the icon
  // font is a graphic and needs `minIconRatio`. The surface is the
  // colour that most pixels of the text's box show in a grab of the window,
  // the ink's own shades left out; a translucent text colour is laid over
  // it first. Texts not shown whole, texts of disabled or faded controls,
  // texts under a popup that is not theirs, and the ones `exempt` accepts
  // (given the surface found) are left out.
  QStringList lowContrastTexts(
      const std::function<bool(QQuickItem* text, QColor surface)>& exempt = {},
      QQuickItem* in = nullptr, double minRatio = 4.5, double minIconRatio = 3.0) const {
    const QImage shot = window_->grabWindow();
    const qreal dpr = shot.devicePixelRatio();
    QStringList low;
    QList<QQuickItem*> shownPopups;
    std::function<void(QQuickItem*)> findPopups = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (item->inherits("QQuickPopupItem")) shownPopups << item;
      for (QQuickItem* child : item->childItems()) findPopups(child);
    };
    findPopups(window_->contentItem());
    const auto check = [&](QQuickItem* text) {
      if (!text->isEnabled() || shownOpacity(text) < 0.99) return;
      // Only a text shown whole is measured: inside every clipping
      // parent, its popup and the window.
      const QRectF whole = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
      QRectF box = whole & QRectF(QPointF(0, 0), window_->size());
      for (QQuickItem* up = text->parentItem(); up; up = up->parentItem()) {
        if (up->clip() || up->inherits("QQuickPopupItem"))
          box &= up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
      }
      if (box.width() * box.height() < 0.9 * whole.width() * whole.height()) return;
      // A text that a popup (a tool tip, a menu) covers is not what shows.
      for (QQuickItem* popup : shownPopups) {
        if (popup->isAncestorOf(text)) continue;
        if (popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height())).intersects(box))
          return;
      }
      // The surface: the colour most pixels of the box show, leaving out
      // the ink and the shades near it (the glyphs and their edges).
      const QRect pixels = QRectF(box.topLeft() * dpr, box.size() * dpr).toAlignedRect() &
                           shot.rect();
      if (pixels.width() < 2 || pixels.height() < 2) return;
      const QColor ink = text->property("color").value<QColor>();
      const auto nearInk = [&](QRgb p) {
        return std::abs(qRed(p) - ink.red()) + std::abs(qGreen(p) - ink.green()) +
                   std::abs(qBlue(p) - ink.blue()) < 48;
      };
      QHash<QRgb, int> seen;
      for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x)
          if (const QRgb p = shot.pixel(x, y) & 0xFFFFFF; !nearInk(p)) ++seen[p];
      QRgb surface = 0;
      int most = 0;
      for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > most) most = it.value(), surface = it.key();
      if (most == 0) return;
      const QColor back = QColor::fromRgb(surface);
      if (exempt && exempt(text, back)) return;
      const double a = ink.alphaF();
      const QColor shown = QColor::fromRgbF(ink.redF() * a + back.redF() * (1 - a),
                                            ink.greenF() * a + back.greenF() * (1 - a),
                                            ink.blueF() * a + back.blueF() * (1 - a));
      const double ratio = AppTheme::contrastRatio(shown, back);
      const bool icon =
          text->property("font").value<QFont>().family() == AppTheme::iconFontFamily();
      if (ratio < (icon ? minIconRatio : minRatio))
        low << describe(text) + QStringLiteral(" %1 on %2: %3:1")
                                    .arg(ink.name(), back.name())
                                    .arg(ratio, 0, 'f', 2);
    };
    if (in) {
      forEachShownText(in, check);
      return low;
    }
    // While a modal dialog dims the window, what lies under the dimming
    // is not looked at: only the open popups are.
    QList<QQuickItem*> popups;
    bool dimmed = false;
    std::function<void(QObject*)> collect = [&](QObject* object) {
      if (object->inherits("QQuickPopup") && object->property("visible").toBool()) {
        dimmed = dimmed || object->property("modal").toBool() || object->property("dim").toBool();
        QQuickItem* item = object->property("contentItem").value<QQuickItem*>();
        while (item && !item->inherits("QQuickPopupItem")) item = item->parentItem();
        if (item && !popups.contains(item)) popups << item;
      }
      for (QObject* child : object->children()) collect(child);
      if (auto* item = qobject_cast<QQuickItem*>(object))
        for (QQuickItem* child : item->childItems())
          if (child->parent() != object) collect(child);
    };
    collect(window_->contentItem());
    if (!dimmed) {
      forEachShownText(window_->contentItem(), check);
      return low;
    }
    for (QQuickItem* popup : popups) forEachShownText(popup, check);
    return low;
  }

  // Calls `visit` for every visible Text item under `root` with a text.
  static void forEachShownText(QQuickItem* root, const std::function<void(QQuickItem*)>& visit) {
    if (!root || !root->isVisible()) return;
    if (root->inherits("QQuickText") && !root->property("text").toString().isEmpty() &&
        shownOpacity(root) > 0.01)
      visit(root);
    for (QQuickItem* child : root->childItems()) forEachShownText(child, visit);
  }

  // The opacity an item is drawn with, its parents' included.
  static qreal shownOpacity(QQuickItem* item) {
    qreal opacity = 1;
    for (; item; item = item->parentItem()) opacity *= item->opacity();
    return opacity;
  }

  static QString describe(QQuickItem* text) {
    QString name = text->objectName();
    for (QQuickItem* up = text->parentItem(); name.isEmpty() && up; up = up->parentItem())
      name = up->objectName();
    return QStringLiteral("%1 '%2'").arg(name, text->property("text").toString());
  }

  // Saves <name>_light.png and <name>_dark.png when shots are asked.
  void shoot(const char* name) {
    const QByteArray dir = qgetenv("SORVANTA_SHOTS_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    AppSettingsController& settings = shell_.settings();
    const bool wasDark = settings.isDarkMode();
    for (bool dark : {false, true}) {
      settings.setDarkMode(dark);
      QTest::qWait(settleMs_);
      const QString file = QDir(QString::fromLocal8Bit(dir))
                               .filePath(QStringLiteral("%1_%2.png")
                                             .arg(QLatin1String(name),
                                                  dark ? QStringLiteral("dark")
                                                       : QStringLiteral("light")));
      window_->grabWindow().save(file);
    }
    settings.setDarkMode(wasDark);
  }

 private:
  AppShell& shell_;
  int waitMs_;
  int settleMs_;
  QQuickWindow* window_ = nullptr;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_APP_JOURNEY_JOURNEY_WINDOW_H_
