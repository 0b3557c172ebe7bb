// The reports controller: its start loads today, a period change moves the
// range and reloads, picked days make a custom range, overlapping loads
// keep the newest range's figures, and a failed read empties them.
#include "reports/reports_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/core/ui_text.h"
#include "report_fixture.h"
#include "ui/formatting.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::localAt;

class ReportsControllerTest : public testing::ReportFixture {
 protected:
  std::unique_ptr<ReportsController> make(ReportRecords records = dataReportRecords()) {
    auto c = std::make_unique<ReportsController>(std::move(records),
                                                 [this] { return nowInstant(); });
    topTester_ = std::make_unique<QAbstractItemModelTester>(
        c->topProducts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    payTester_ = std::make_unique<QAbstractItemModelTester>(
        c->salesByPayment(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    return c;
  }
  static void settle(ReportsController& c) {
    while (c.loading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  std::unique_ptr<QAbstractItemModelTester> topTester_, payTester_;
};

TEST_F(ReportsControllerTest, PeriodsMoveTheRangeAndReload) {
  // Today is Wednesday 16 Dec 2026.
  saveSale(localAt(2026, 12, 16, 9), 10, {}, {{"Cash", 10}});
  saveSale(localAt(2026, 12, 14, 9), 20, {}, {{"Cash", 20}});  // Monday
  saveSale(localAt(2026, 12, 2, 9), 40, {}, {{"Card", 40}});
  saveSale(localAt(2026, 11, 30, 9), 80, {}, {{"Card", 80}});
  auto c = make();
  c->onStart();
  settle(*c);
  EXPECT_EQ(c->period(), ReportPeriod::daily);
  EXPECT_EQ(c->startDate(), QDate(2026, 12, 16));
  EXPECT_EQ(c->lastDate(), QDate(2026, 12, 16));
  EXPECT_EQ(c->totalRevenue(), 10);

  struct Case {
    int period;
    QDate start;
    double revenue;
    int payments;
  } const cases[] = {{1, QDate(2026, 12, 14), 30, 1}, {2, QDate(2026, 12, 1), 70, 2},
                     {0, QDate(2026, 12, 16), 10, 1}};
  for (const Case& k : cases) {
    c->setPeriodIndex(k.period);
    settle(*c);
    EXPECT_EQ(c->startDate(), k.start) << k.period;
    EXPECT_EQ(c->lastDate(), QDate(2026, 12, 16));
    EXPECT_EQ(c->totalRevenue(), k.revenue) << k.period;
    EXPECT_EQ(c->salesByPayment()->count(), k.payments);
  }

  // After midnight the daily report stays on the day it was made for, also
  // when shown again, until the period changes.
  setNow(localAt(2026, 12, 17, 0, 30));
  awaitTask(c->loadReport());
  EXPECT_EQ(c->startDate(), QDate(2026, 12, 16));
  EXPECT_EQ(c->totalRevenue(), 10);
  c->setPeriodIndex(1);
  settle(*c);
  EXPECT_EQ(c->lastDate(), QDate(2026, 12, 17));
}

TEST_F(ReportsControllerTest, PickedDaysMakeACustomRange) {
  saveSale(localAt(2026, 3, 3, 9), 5);
  saveSale(localAt(2026, 3, 5, 23, 59, 59), 7);
  saveSale(localAt(2026, 3, 6, 0, 0), 100);
  auto c = make();
  c->onStart();
  settle(*c);
  QSignalSpy periods(c.get(), &ReportsController::periodChanged);
  QSignalSpy texts(c.get(), &ReportsController::dayTextsChanged);

  awaitTask(c->pickStart(QDate(2026, 3, 3)));
  // The chips' texts follow each pick at once.
  EXPECT_GE(texts.count(), 1);
  EXPECT_EQ(c->startDayText(), c->dayText(false, interfaceLanguage()));
  EXPECT_EQ(c->startDayText(), formatDate(QDate(2026, 3, 3), interfaceLanguage()));
  EXPECT_EQ(c->period(), ReportPeriod::custom);
  EXPECT_EQ(c->lastDate(), QDate(2026, 12, 16));  // before the last day: the end stays
  awaitTask(c->pickEnd(QDate(2026, 3, 5)));
  EXPECT_EQ(c->startDate(), QDate(2026, 3, 3));
  EXPECT_EQ(c->lastDate(), QDate(2026, 3, 5));
  EXPECT_EQ(c->range().end, std::chrono::local_days(std::chrono::year(2026) / 3 / 6));
  EXPECT_EQ(c->totalRevenue(), 12);
  EXPECT_EQ(periods.count(), 1);
  EXPECT_EQ(c->pickerDays(true).value("day").toInt(), 5);
  // Shown: the last day picked (5 March); kept: the midnight after it (6 March).
  EXPECT_EQ(c->dayText(false, "en"), "Mar 3, 2026");
  EXPECT_EQ(c->dayText(true, "en"), "Mar 5, 2026");
  EXPECT_EQ(c->dayText(true, "pt"), "5 de mar. de 2026");
  EXPECT_EQ(c->lastDayText(), formatDate(QDate(2026, 3, 5), interfaceLanguage()));
  EXPECT_EQ(c->pickerDays(false).value("day").toInt(), 3);

  // Picks that would turn the range around shrink it to the one day picked.
  awaitTask(c->pickEnd(QDate(2026, 3, 1)));
  EXPECT_EQ(c->startDate(), QDate(2026, 3, 1));
  EXPECT_EQ(c->lastDate(), QDate(2026, 3, 1));
  awaitTask(c->pickStart(QDate(2026, 3, 6)));
  EXPECT_EQ(c->startDate(), QDate(2026, 3, 6));
  EXPECT_EQ(c->lastDate(), QDate(2026, 3, 6));
  EXPECT_EQ(c->totalRevenue(), 100);

  // Days outside 2020-01-01 .. today are held to them; an invalid one does nothing.
  awaitTask(c->pickStart(QDate(2019, 5, 1)));
  EXPECT_EQ(c->startDate(), QDate(2020, 1, 1));
  awaitTask(c->pickEnd(QDate(2030, 1, 1)));
  EXPECT_EQ(c->lastDate(), QDate(2026, 12, 16));
  awaitTask(c->pickEnd(QDate()));
  EXPECT_EQ(c->lastDate(), QDate(2026, 12, 16));

  // Back to daily: today's range.
  c->setPeriodIndex(0);
  settle(*c);
  EXPECT_EQ(c->startDate(), QDate(2026, 12, 16));
  EXPECT_FALSE(c->hasData());
}

TEST_F(ReportsControllerTest, TheNewestLoadWinsAndAFailedReadEmptiesTheFigures) {
  saveSale(localAt(2026, 12, 16, 9), 10);
  saveSale(localAt(2026, 12, 14, 9), 20);
  // The first read (today's) ends last.
  ReportRecords slow = dataReportRecords();
  int reads = 0;
  bool fail = false;
  slow.visitSales = [&](Instant from, Instant to, std::function<void(const SaleView&)> take,
                        std::function<void()> restart) -> QCoro::Task<> {
    const bool first = reads++ == 0;
    if (fail) throw std::runtime_error("box unreadable");
    if (first) {
      QTimer wait;
      wait.setSingleShot(true);
      wait.start(30);
      co_await wait;
    }
    co_await SaleRepository::visitBetween(from, to, std::move(take), std::move(restart));
  };
  auto c = make(slow);
  QSignalSpy loading(c.get(), &ReportsController::loadingChanged);
  c->onStart();
  c->setPeriodIndex(1);
  settle(*c);
  EXPECT_EQ(loading.count(), 2) << "one loading span for the two overlapping loads";
  EXPECT_EQ(c->totalRevenue(), 30);

  fail = true;
  awaitTask(c->loadReport());
  EXPECT_FALSE(c->hasData());
  EXPECT_EQ(c->totalRevenue(), 0);
  EXPECT_EQ(c->salesByPayment()->count(), 0);
  EXPECT_FALSE(c->loading());

  // A load that ends after the controller stopped changes nothing.
  fail = false;
  reads = 0;
  auto running = c->loadReport();
  c->onStop();
  awaitTask(std::move(running));
  EXPECT_EQ(c->totalRevenue(), 0);
}

}  // namespace
}  // namespace sorvanta
