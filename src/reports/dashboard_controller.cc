#include "reports/dashboard_controller.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "app/core/guarded_task.h"
#include "app/core/session_controller.h"
#include "reports/report_period.h"
#include "reports/reports_log.h"
#include "data/sales_money.h"
#include "ui/money.h"

namespace sorvanta {
namespace {

// Today's sales as the dashboard shows them, summed in one pass by the
// money rule: the paid ones at once, the refunded ones and the refund
// records kept whole (they are few) and summed with each other at the end.
struct TodayTally {
  MoneyTally money;
  std::vector<Sale> refunded;  // sales refunded in full or in part, and refund records
  std::vector<RecentSale> newest;  // the first records met: the newest

  void add(const SaleView& sale) {
    if (newest.size() < DashboardController::kListed) {
      const std::optional<std::string_view> original = sale.originalSaleNumber();
      newest.push_back({std::string(sale.id()), std::string(sale.saleNumber()),
                        std::string(sale.userName()), sale.total(),
                        original ? std::optional<std::string>(*original) : std::nullopt});
    }
    // A refund record is never paid: only the others are read whole.
    if (sale.status() != SaleStatus::paid) {
      refunded.push_back(sale.decode());
      return;
    }
    money.addSale(ExactAmount::of(sale.total()), ExactAmount());
  }
};

QCoro::Task<TodayTally> readToday(ReportRecords records, ReportDays today, Instant now) {
  TodayTally tally;
  std::function<void(const SaleView&)> take = [&tally](const SaleView& sale) { tally.add(sale); };
  std::function<void()> restart = [&tally] { tally = TodayTally(); };
  const Instant from = rangeFirstInstant(today);
  const Instant to = rangeLastInstant(today);
  co_await records.visitSales(from, to, std::move(take), std::move(restart));
  if (to < now) {
    // The day is over: refunds made since may lie beyond it.
    std::vector<std::string> numbers;
    for (const Sale& sale : tally.refunded) {
      if (!isRefundRecord(sale)) numbers.push_back(sale.saleNumber);
    }
    std::unordered_set<std::string> seen;
    for (const Sale& sale : tally.refunded) seen.insert(sale.id);
    for (const std::string& number : numbers) {
      std::vector<Sale> found = co_await records.refundsOf(number);
      for (Sale& r : found) {
        if (seen.insert(r.id).second) tally.refunded.push_back(std::move(r));
      }
    }
  }
  addSalesWithRefunds(tally.money, tally.refunded);
  co_return tally;
}

}  // namespace

DashboardController::DashboardController(SessionController* session, ReportRecords records,
                                         std::function<Instant()> now, QObject* parent)
    : Controller(parent),
      session_(session),
      records_(std::move(records)),
      now_(now ? std::move(now) : std::function<Instant()>([] { return sorvanta::now(); })),
      recentSales_(new RecentSalesModel(this)),
      lowStockItems_(new LowStockModel(this)) {}

void DashboardController::setRunning(int delta) {
  const bool was = loading();
  runningLoads_ += delta;
  if (loading() != was) emit loadingChanged();
}

QCoro::Task<void> DashboardController::loadDashboard() {
  QPointer<DashboardController> self(this);
  auto stopped = [this] { return stopped_; };
  setRunning(+1);
  // The load counts as running until its last read has ended, however it
  // ends (a stop, a failure, the last figure).
  const auto finished = qScopeGuard([self] {
    if (self) self->setRunning(-1);
  });
  const Instant at = now_();
  const std::chrono::local_days day = calendarDayOf(at);
  const ReportDays today{day, day + std::chrono::days(1)};

  auto salesRead = readToday(records_, today, at);
  std::optional<TodayTally> sales =
      co_await guarded(this, stopped, lcReports(), "loadDashboard", std::move(salesRead));
  if (!self || stopped_) co_return;
  if (sales) {
    todaySales_ = sales->money.net().rounded(sessionCurrencyDecimals(session_));
    recentSales_->setSales(sales->newest);
    emit figuresChanged();

    auto countRead = records_.productCount();
    std::optional<int64_t> count =
        co_await guarded(this, stopped, lcReports(), "loadDashboard", std::move(countRead));
    if (!self || stopped_) co_return;
    if (count) {
      productCount_ = static_cast<int>(*count);
      emit figuresChanged();

      auto productsRead = records_.latestProducts(kProductsScanned);
      std::optional<std::vector<Item>> products =
          co_await guarded(this, stopped, lcReports(), "loadDashboard", std::move(productsRead));
      if (!self || stopped_) co_return;
      if (products) {
        std::vector<Item> low;
        for (Item& item : *products) {
          if (isLowStock(item)) low.push_back(std::move(item));
        }
        lowStockCount_ = static_cast<int>(low.size());
        if (low.size() > kListed) low.resize(kListed);
        lowStockItems_->setItems(low);
        emit figuresChanged();
      }
    }
  }
}

int sessionCurrencyDecimals(const SessionController* session) {
  return currencyDecimalsFor(session && session->currentStore()
                                 ? std::string_view(session->currentStore()->currencyCode)
                                 : std::string_view());
}

bool DashboardController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

double DashboardController::cardWidth(double available) {
  return std::clamp((available - 48.0) / 4.0, 160.0, 300.0);
}

}  // namespace sorvanta
