// The snackbar queue and the confirmation dialog service, without a window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QCoroTask>

#include "app/qt_app.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"

namespace sorvanta {
namespace {

// Runs the event loop until `done` or `ms` pass.
template <class F>
bool spinUntil(F done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return done();
}

TEST(NotificationCenter, ShowsQueuedBarsOneAfterAnotherInCallOrder) {
  testing::qtApp();
  NotificationCenter center;
  center.setTiming(/*slideMs=*/20, /*msPerSecond=*/40);

  struct Seen {
    QString title, message;
    QColor color;
    bool atTop;
  };
  std::vector<Seen> seen;
  QObject::connect(&center, &NotificationCenter::changed, [&] {
    if (center.showing() && (seen.empty() || seen.back().message != center.message())) {
      seen.push_back({center.title(), center.message(), center.color(), center.atTop()});
    }
  });

  QElapsedTimer clock;
  clock.start();
  center.show(SnackType::success, "saved");
  center.show(SnackType::info, "fyi");
  center.show(SnackType::error, "broken", 6, SnackPosition::top);
  EXPECT_TRUE(center.showing());
  EXPECT_EQ(center.waiting(), 2);

  ASSERT_TRUE(spinUntil([&] { return !center.active(); }, 5000));
  // Three bars of 3, 3 and 6 "seconds", each sliding in and out, one after
  // another (timers may fire a millisecond early).
  EXPECT_GE(clock.elapsed(), (3 + 3 + 6) * 40 + 6 * 20 - 10);

  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].message, "saved");
  EXPECT_EQ(seen[1].message, "fyi");
  EXPECT_EQ(seen[2].message, "broken");
  // Success and info share the blue and differ in their titles only.
  EXPECT_EQ(seen[0].color, QColor(0x0A, 0x5A, 0xFF));
  EXPECT_EQ(seen[1].color, seen[0].color);
  EXPECT_NE(seen[0].title, seen[1].title);
  EXPECT_EQ(seen[2].color, QColor(0xF4, 0x43, 0x36));
  EXPECT_FALSE(seen[0].atTop);
  EXPECT_TRUE(seen[2].atTop);
}

TEST(NotificationCenter, DismissSlidesTheBarOutAndStartsTheNext) {
  testing::qtApp();
  NotificationCenter center;
  center.setTiming(10, 10000);
  center.show(SnackType::info, "first");
  center.show(SnackType::info, "second");
  center.dismiss();
  EXPECT_FALSE(center.showing());
  EXPECT_TRUE(center.active());
  ASSERT_TRUE(spinUntil([&] { return center.showing(); }, 1000));
  EXPECT_EQ(center.message(), "second");
}

QCoro::Task<void> askInto(ConfirmDialogService& service, std::optional<bool>* out, bool* done) {
  ConfirmRequest request{"Logout", "Sure?", "Logout", {}, QColor(Qt::red)};
  const std::optional<bool> answer = co_await service.ask(std::move(request));
  *out = answer;
  *done = true;
}

TEST(ConfirmDialogService, ConfirmCancelAndDismissGiveTrueFalseAndNoValue) {
  testing::qtApp();
  const struct {
    const char* name;
    void (ConfirmDialogService::*answer)(int);
    std::optional<bool> result;
  } cases[] = {
      {"confirm", &ConfirmDialogService::confirm, true},
      {"cancel", &ConfirmDialogService::cancel, false},
      {"dismiss", &ConfirmDialogService::dismiss, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ConfirmDialogService service;
    std::optional<bool> result = false;
    bool done = false;
    askInto(service, &result, &done);
    ASSERT_TRUE(service.open());
    EXPECT_EQ(service.title(), "Logout");
    EXPECT_EQ(service.color(), QColor(Qt::red));
    const int id = service.requestId();
    (service.*(c.answer))(id + 1);  // a stale id changes nothing
    EXPECT_TRUE(service.open());
    (service.*(c.answer))(id);
    ASSERT_TRUE(spinUntil([&] { return done; }, 1000));
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(service.open());
  }
}

TEST(ConfirmDialogService, AnswerFromAChangeHandlerIsNotLost) {
  testing::qtApp();
  ConfirmDialogService service;
  QObject::connect(&service, &ConfirmDialogService::changed, [&] {
    if (service.open()) service.confirm(service.requestId());
  });
  std::optional<bool> result;
  bool done = false;
  askInto(service, &result, &done);
  ASSERT_TRUE(spinUntil([&] { return done; }, 1000));
  EXPECT_EQ(result, true);
}

}  // namespace
}  // namespace sorvanta
