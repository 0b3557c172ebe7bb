// Debounce of observable texts, change-event subscriptions and form
// openings.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "app/core/debounce.h"
#include "app/core/form_state.h"
#include "app/qt_app.h"
#include "app/core/sync_events.h"
#include "lan/lan_service.h"

namespace sorvanta {
namespace {

// A timer fired by hand; it records the wait it was asked for.
class ManualTimer : public DebounceTimer {
 public:
  explicit ManualTimer(int* lastMs) : lastMs_(lastMs) {}
  void restart(int ms, std::function<void()> fire) override {
    *lastMs_ = ms;
    fire_ = std::move(fire);
  }
  void cancel() override { fire_ = nullptr; }
  bool pending() const override { return fire_ != nullptr; }
  void fire() {
    auto f = std::move(fire_);
    fire_ = nullptr;
    if (f) f();
  }

 private:
  int* lastMs_;
  std::function<void()> fire_;
};

class SearchText : public QObject {
  Q_OBJECT
 public:
  void set(const QString& text) {
    if (text == text_) return;
    text_ = text;
    emit textChanged(text_);
  }
 signals:
  void textChanged(const QString& text);

 private:
  QString text_;
};

TEST(Debounce, RunsOnceWithTheLatestTextAfterThreeHundredMilliseconds) {
  testing::qtApp();
  SearchText search;
  int askedMs = 0;
  auto timer = std::make_unique<ManualTimer>(&askedMs);
  ManualTimer* manual = timer.get();
  std::vector<QString> runs;
  Debouncer* debouncer = debounceObservable(
      &search, &SearchText::textChanged, [&](const QString& t) { runs.push_back(t); },
      std::move(timer));

  for (const char* typed : {"c", "co", "cof", "coff", "coffe"}) search.set(typed);
  EXPECT_EQ(askedMs, 300);
  EXPECT_TRUE(debouncer->pending());
  EXPECT_TRUE(runs.empty());
  manual->fire();
  EXPECT_EQ(runs, std::vector<QString>{"coffe"});

  // Setting the text it holds is no change: nothing starts.
  search.set("coffe");
  EXPECT_FALSE(debouncer->pending());
  // A cancelled wait never runs.
  search.set("tea");
  debouncer->cancel();
  manual->fire();
  EXPECT_EQ(runs.size(), 1u);
}

TEST(Debounce, TheEventLoopTimerFiresOnceAfterTheLastChange) {
  testing::qtApp();
  SearchText search;
  int runs = 0;
  QString seen;
  Debouncer* debouncer = debounceObservable(&search, &SearchText::textChanged,
                                            [&](const QString& t) { ++runs; seen = t; });
  search.set("a");
  search.set("ab");
  EXPECT_TRUE(debouncer->pending());
  EXPECT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 5000));
  QTest::qWait(50);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, "ab");
  EXPECT_FALSE(debouncer->pending());
}

TEST(SyncEvents, OnlyClientModeSubscribesAndOnlyNamedBoxesPass) {
  testing::qtApp();
  QObject context;
  std::vector<std::string> heard;
  auto listen = [&] {
    return subscribeToSyncEvents(&context, {"sales", "items"},
                                 [&](const LanEvent& e) { heard.push_back(e.box); });
  };
  for (LanMode mode : {LanMode::standalone, LanMode::server}) {
    LanService::setConfig(LanConfig{.mode = mode});
    EXPECT_EQ(listen(), nullptr) << enumName(mode);
  }
  LanService::setConfig(std::nullopt);
  EXPECT_EQ(listen(), nullptr);

  LanService::setConfig(LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1"});
  auto subscription = listen();
  ASSERT_NE(subscription, nullptr);
  for (const char* box : {"sales", "categories", "Sales", "items"}) {
    SyncEventHub::instance().publish(LanEvent{.box = box});
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"sales", "items"}));
  subscription.reset();  // cancelling stops the reloads at once
  SyncEventHub::instance().publish(LanEvent{.box = "sales"});
  EXPECT_EQ(heard.size(), 2u);
  LanService::setConfig(std::nullopt);
}

TEST(SyncEvents, StatusNotifiesOnlyOnChange) {
  testing::qtApp();
  SyncEventHub& hub = SyncEventHub::instance();
  QSignalSpy spy(&hub, &SyncEventHub::statusChanged);
  EXPECT_EQ(hub.statusTextKey(), "lan.status_disconnected");
  hub.setStatus(LanConnectionStatus::disconnected);
  hub.setStatus(LanConnectionStatus::reconnecting);
  EXPECT_EQ(hub.statusTextKey(), "lan.status_reconnecting");
  hub.setStatus(LanConnectionStatus::disconnected);
  EXPECT_EQ(spy.count(), 2);
}

class CountingForm : public FormState {
 public:
  int prepared = 0;
  int released = 0;

 protected:
  void prepare() override { ++prepared; }
  void release() override { ++released; }
};

TEST(FormState, AnOpeningEndsWhenTheFormClosesOrOpensAgain) {
  CountingForm form;
  form.openForm();
  FormState::Opening first = form.opening();
  EXPECT_TRUE(first.stillOpen());
  form.closeForm();
  form.closeForm();
  EXPECT_FALSE(first.stillOpen());
  EXPECT_EQ(form.released, 1);
  form.openForm();
  EXPECT_FALSE(first.stillOpen()) << "a result for the old opening must be dropped";
  FormState::Opening second = form.opening();
  EXPECT_TRUE(second.stillOpen());
  EXPECT_EQ(form.prepared, 2);
  {
    auto gone = std::make_unique<CountingForm>();
    gone->openForm();
    first = gone->opening();
  }
  EXPECT_FALSE(first.stillOpen());
}

}  // namespace
}  // namespace sorvanta

#include "lifecycle_test.moc"
