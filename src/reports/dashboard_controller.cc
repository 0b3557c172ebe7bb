#include "reports/dashboard_controller.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

#include "app/core/guarded_task.h"
#include "app/core/session_controller.h"
#include "reports/report_period.h"
#include "reports/reports_log.h"
#include "reports/sales_tally.h"

namespace sorvanta {
namespace {

// Today's sales as the dashboard shows them, summed in one pass.
struct TodayTally {
  double paidTotal = 0.0;
  std::vector<RecentSale> newest;  // the first sales met: the newest

  void add(const SaleView& sale) {
    if (isPaidSale(sale.status())) paidTotal = sumSaleTotals(paidTotal, sale.total());
    if (newest.size() < DashboardController::kListed) {
      newest.push_back({std::string(sale.id()), std::string(sale.saleNumber()),
                        std::string(sale.userName()), sale.total()});
    }
  }
};

QCoro::Task<TodayTally> readToday(ReportRecords records, ReportDays today) {
  TodayTally tally;
  std::function<void(const SaleView&)> take = [&tally](const SaleView& sale) { tally.add(sale); };
  std::function<void()> restart = [&tally] { tally = TodayTally(); };
  const Instant from = rangeFirstInstant(today);
  const Instant to = rangeLastInstant(today);
  co_await records.visitSales(from, to, std::move(take), std::move(restart));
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
  const std::chrono::local_days day = calendarDayOf(now_());
  const ReportDays today{day, day + std::chrono::days(1)};

  auto salesRead = readToday(records_, today);
  std::optional<TodayTally> sales =
      co_await guarded(this, stopped, lcReports(), "loadDashboard", std::move(salesRead));
  if (!self || stopped_) co_return;
  if (sales) {
    todaySales_ = sales->paidTotal;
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

bool DashboardController::allowed(const QString& key) const {
  if (!session_ || !session_->currentUser()) return false;
  return session_->currentUser()->hasPermission(key.toStdString());
}

double DashboardController::cardWidth(double available) {
  return std::clamp((available - 48.0) / 4.0, 160.0, 300.0);
}

}  // namespace sorvanta
