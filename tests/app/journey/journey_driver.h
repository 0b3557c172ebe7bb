// JourneyDriver: presses, types and waits in the real window of a journey
// as a user does, finding items by object name among the visible ones
// (closed dialogs and menus keep their items).
#ifndef SORVANTA_TESTS_APP_JOURNEY_JOURNEY_DRIVER_H_
#define SORVANTA_TESTS_APP_JOURNEY_JOURNEY_DRIVER_H_

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QWheelEvent>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <string>

#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "app/journey/journey_window.h"

namespace sorvanta::testing {

// Items are looked for inside `in` when given. `waitMs` bounds every wait.
class JourneyDriver {
 public:
  explicit JourneyDriver(JourneyWindow& w, int waitMs) : w_(w), waitMs_(waitMs) {}

  QQuickWindow* window() const { return w_.window(); }

  static QQuickItem* findVisibleIn(QObject* object, const QString& name) {
    if (!object) return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && object->objectName() == name && item->isVisible()) return item;
    for (QObject* child : object->children()) {
      if (QQuickItem* found = findVisibleIn(child, name)) return found;
    }
    if (item) {
      for (QQuickItem* child : item->childItems()) {
        if (child->parent() == object) continue;
        if (QQuickItem* found = findVisibleIn(child, name)) return found;
      }
    }
    return nullptr;
  }

  QQuickItem* find(const char* name, QQuickItem* in = nullptr) const {
    return findVisibleIn(in ? static_cast<QObject*>(in) : window()->contentItem(),
                         QString::fromLatin1(name));
  }

  QQuickItem* waitFor(const char* name, QQuickItem* in = nullptr) const {
    QQuickItem* item = nullptr;
    (void)QTest::qWaitFor([&] { return (item = find(name, in)) != nullptr; }, waitMs_);
    EXPECT_NE(item, nullptr) << name;
    return item;
  }

  void click(const char* name, QQuickItem* in = nullptr) {
    QQuickItem* item = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          item = find(name, in);
          return item && item->isEnabled();
        },
        waitMs_))
        << name;
    reveal(item);
    w_.clickItem(item);
  }

  // Scrolls the wheel over the flickables that hold `item` (a form, a tab
  // bar) until its centre shows in each, as a user does before a click.
  void reveal(QQuickItem* item) {
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
      if (!view->inherits("QQuickFlickable")) continue;
      for (int step = 0; step < 60; ++step) {
        const QPointF c = item->mapToItem(view, QPointF(item->width() / 2, item->height() / 2));
        const int dx = c.x() < 8 ? 1 : (c.x() > view->width() - 8 ? -1 : 0);
        const int dy = c.y() < 8 ? 1 : (c.y() > view->height() - 8 ? -1 : 0);
        if (dx == 0 && dy == 0) break;
        const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
        QWheelEvent wheel(at, window()->mapToGlobal(at.toPoint()), QPoint(),
                          QPoint(dx * 120, dy * 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Each turn of the wheel at its own time, as a mouse sends them: a
        // flickable ignores one that is no newer than the one before.
        wheel.setTimestamp(++wheelTime_ * 50);
        QGuiApplication::sendEvent(window(), &wheel);
        QTest::qWait(30);
      }
    }
    QTest::qWait(100);
  }

  // A floating create button rises above a notification: it is clicked
  // once no bar is left and it has come down to where its layout puts it.
  void clickSettled(const char* name) {
    waitForNoBar();
    QQuickItem* button = waitFor(name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          return button->mapToScene(QPointF(0, 0)) ==
                 button->parentItem()->mapToScene(button->position());
        },
        waitMs_))
        << name << " did not come down";
    click(name);
  }

  bool waitForNoBar() const {
    return QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 4 * waitMs_);
  }

  void type(const char* text) { w_.typeText(text); }
  void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window(), key, mods); }

  // Clicks the field, selects what it holds and types `text` over it.
  void retype(const char* name, const char* text) {
    click(name);
    key(Qt::Key_A, Qt::ControlModifier);
    type(text);
  }

  // Accepts the confirmation dialog that is opening and waits until it
  // has faded out, so input reaches the page again.
  void confirm() {
    ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, waitMs_));
    ASSERT_TRUE(dialogOpen("confirmDialog"));
    click("confirmAccept");
    ASSERT_TRUE(dialogClosed("confirmDialog"));
  }

  // Opens the menu of card `card` and picks its entry `entry`.
  void pickFromMenu(const char* card, const char* entry) {
    QQuickItem* c = waitFor(card);
    ASSERT_NE(c, nullptr);
    auto* menu = c->property("menu").value<QObject*>();
    ASSERT_NE(menu, nullptr) << card << " has no menu";
    click("cardMenuButton", c);
    // A click lands on the menu once its opening transition is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, waitMs_));
    click(entry);
    // The menu has closed before the next click lands.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->property("visible").toBool(); }, waitMs_));
  }

  // A dialog or menu (a popup, no item) of that name.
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

  // Waits until the named dialog has opened, or has closed.
  bool dialogOpen(const char* name) {
    return QTest::qWaitFor(
        [&] {
          QObject* dialog = findObjectIn(window()->contentItem(), QString::fromLatin1(name));
          return dialog && dialog->property("opened").toBool();
        },
        waitMs_);
  }
  bool dialogClosed(const char* name) {
    return QTest::qWaitFor(
        [&] {
          QObject* dialog = findObjectIn(window()->contentItem(), QString::fromLatin1(name));
          return !dialog || !dialog->property("visible").toBool();
        },
        waitMs_);
  }

  void selectTab(int index) {
    const std::string name = "settingsTab_" + std::to_string(index);
    click(name.c_str());
  }

  // Holds the tile at `from` and drags it onto the tile at `to`.
  void dragTile(int from, int to) {
    const std::string a = "reorderCell_" + std::to_string(from);
    const std::string b = "reorderCell_" + std::to_string(to);
    QQuickItem* source = waitFor(a.c_str());
    QQuickItem* target = waitFor(b.c_str());
    ASSERT_TRUE(source && target);
    const QPoint start = centre(source);
    const QPoint end = centre(target);
    QTest::mousePress(window(), Qt::LeftButton, {}, start);
    QTest::qWait(650);
    constexpr int kSteps = 12;
    for (int s = 1; s <= kSteps; ++s) {
      QTest::mouseMove(window(), start + (end - start) * s / kSteps);
      QTest::qWait(20);
    }
    QTest::qWait(300);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, end);
    QTest::qWait(300);
  }

  void shoot(const std::string& name) { w_.shoot(name.c_str()); }

  static QPoint centre(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
  }

 private:
  JourneyWindow& w_;
  int waitMs_;
  inline static ulong wheelTime_ = 0;
};

// The message of every bar shown from its making on, in order (a bar shown
// twice in a row counts once). Bars come and go ten times faster than in
// the application; each is still seen in turn.
class BarMessages {
 public:
  explicit BarMessages(QObject* context) {
    NotificationCenter& center = NotificationCenter::instance();
    center.setTiming(100, 100);
    QObject::connect(&center, &NotificationCenter::changed, context, [this, &center] {
      if (center.showing() && (shown_.isEmpty() || shown_.last() != center.message())) {
        shown_.append(center.message());
      }
    });
  }

  QStringList& all() { return shown_; }

  // Waits for a bar with the text of `key` (shown now or before).
  bool waitFor(const char* key, int waitMs) {
    const QString text = uiText(QString::fromLatin1(key));
    return QTest::qWaitFor([&] { return shown_.contains(text); }, waitMs);
  }

 private:
  QStringList shown_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_APP_JOURNEY_JOURNEY_DRIVER_H_
