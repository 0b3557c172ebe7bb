#include "reports/reports_controller.h"

#include <QPointer>

#include <algorithm>
#include <optional>

#include "app/core/app_settings_controller.h"
#include "app/core/guarded_task.h"
#include "app/core/ui_text.h"
#include "ui/formatting.h"
#include "reports/reports_log.h"

namespace sorvanta {
namespace {

using std::chrono::days;
using std::chrono::local_days;

QDate toQDate(local_days day) {
  const std::chrono::year_month_day date(day);
  return QDate(int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())));
}

local_days fromQDate(QDate date) {
  return local_days(std::chrono::year(date.year()) / std::chrono::month(unsigned(date.month())) /
                    std::chrono::day(unsigned(date.day())));
}

}  // namespace

ReportsController::ReportsController(ReportRecords records, std::function<Instant()> now,
                                     std::function<int()> decimals, QObject* parent)
    : Controller(parent),
      records_(std::move(records)),
      now_(now ? std::move(now) : std::function<Instant()>([] { return sorvanta::now(); })),
      decimals_(decimals ? std::move(decimals) : std::function<int()>([] { return 2; })),
      topProducts_(new TopProductsModel(this)),
      salesByPayment_(new PaymentSharesModel(this)) {
  const local_days day = today();
  range_ = {day, day + days(1)};
  connect(this, &ReportsController::rangeChanged, this, &ReportsController::dayTextsChanged);
  if (const AppSettingsController* settings = AppSettingsController::instance()) {
    connect(settings, &AppSettingsController::localeChanged, this,
            &ReportsController::dayTextsChanged);
  }
}

local_days ReportsController::today() const { return calendarDayOf(now_()); }

void ReportsController::onStart() {
  setRange(*periodRange(period_, today()));
  loadReport();
}

void ReportsController::setPeriodIndex(int period) {
  if (period < 0 || period > static_cast<int>(ReportPeriod::custom)) return;
  setPeriod(static_cast<ReportPeriod>(period));
}

void ReportsController::setPeriod(ReportPeriod period) {
  if (period == period_) return;
  period_ = period;
  emit periodChanged();
  if (const std::optional<ReportDays> range = periodRange(period, today())) setRange(*range);
  loadReport();
}

QDate ReportsController::startDate() const { return toQDate(range_.start); }
QDate ReportsController::lastDate() const { return toQDate(range_.lastDay()); }
QString ReportsController::startDayText() const {
  return formatDate(startDate(), interfaceLanguage());
}
QString ReportsController::lastDayText() const {
  return formatDate(lastDate(), interfaceLanguage());
}

void ReportsController::setRange(const ReportDays& range) {
  if (range == range_) return;
  range_ = range;
  emit rangeChanged();
}

void ReportsController::setFigures(ReportFigures figures) {
  figures_ = std::move(figures);
  topProducts_->setProducts(figures_.topProducts);
  salesByPayment_->setTotals(figures_.salesByPayment, figures_.totalRevenue);
  emit figuresChanged();
}

QCoro::Task<void> ReportsController::loadReport() {
  QPointer<ReportsController> self(this);
  const uint64_t load = ++newestLoad_;
  if (++runningLoads_ == 1) emit loadingChanged();
  const ReportDays range = range_;
  auto work = loadReportFigures(records_, range, knownCosts_, now_(), decimals_());
  std::optional<ReportFigures> figures = co_await guarded(
      this, [this] { return stopped_; }, lcReports(), "loadReport", std::move(work));
  if (!self || stopped_) co_return;
  // An older load that ends after a newer one started is not the range
  // the user asked for last.
  if (load == newestLoad_) setFigures(figures ? std::move(*figures) : ReportFigures{});
  if (--runningLoads_ == 0) emit loadingChanged();
}

QCoro::Task<void> ReportsController::pickStart(QDate day) {
  if (!day.isValid()) co_return;
  const QDate held = std::clamp(day, firstPickableDate(), toQDate(today()));
  co_await pickRange(rangeAfterStartPick(range_, fromQDate(held)));
}

QCoro::Task<void> ReportsController::pickEnd(QDate day) {
  if (!day.isValid()) co_return;
  const QDate held = std::clamp(day, firstPickableDate(), toQDate(today()));
  co_await pickRange(rangeAfterEndPick(range_, fromQDate(held)));
}

QCoro::Task<void> ReportsController::pickRange(ReportDays range) {
  setRange(range);
  if (period_ != ReportPeriod::custom) {
    period_ = ReportPeriod::custom;
    emit periodChanged();
  }
  return loadReport();
}

QVariantMap ReportsController::pickerDays(bool forEnd) const {
  const QDate open = forEnd ? lastDate() : startDate();
  const QDate first = firstPickableDate();
  const QDate last = toQDate(today());
  return {{QStringLiteral("year"), open.year()},       {QStringLiteral("month"), open.month()},
          {QStringLiteral("day"), open.day()},         {QStringLiteral("firstYear"), first.year()},
          {QStringLiteral("firstMonth"), first.month()}, {QStringLiteral("firstDay"), first.day()},
          {QStringLiteral("lastYear"), last.year()},   {QStringLiteral("lastMonth"), last.month()},
          {QStringLiteral("lastDay"), last.day()}};
}

QString ReportsController::dayText(bool last, const QString& localeCode) const {
  return formatDate(last ? lastDate() : startDate(), localeCode);
}

}  // namespace sorvanta
