// ReportsController: the reports page's state: the chosen period, its
// range of days, and the figures of the sales in it by the money rule
// (sales_tally.h). Registered by
// the main layout for its lifetime. Its start computes today's range and
// loads; every change of the period recomputes the range and loads; the
// shell loads again (the same range) each time the page is shown. It
// follows no LAN change events.
//
// A load reads the range's sales once, in place, and each sold product's
// cost once (report_load.h); the figures are set when it ends. Loads may
// overlap (a period change while one runs): only the newest one's figures
// are kept, and `loading` stays on until every load has ended. A failed
// read of the sales empties the figures; nothing is shown to the user.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_REPORTS_REPORTS_CONTROLLER_H_
#define SORVANTA_REPORTS_REPORTS_CONTROLLER_H_

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <functional>
#include <memory>

#include "app/core/controller.h"
#include "reports/report_load.h"
#include "reports/report_period.h"
#include "reports/report_records.h"
#include "reports/report_rows.h"

namespace sorvanta {

class ReportsController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  // A ReportPeriod: 0 daily, 1 weekly, 2 monthly, 3 custom.
  Q_PROPERTY(int period READ periodIndex WRITE setPeriodIndex NOTIFY periodChanged)
  Q_PROPERTY(QDate startDate READ startDate NOTIFY rangeChanged)
  // The last day the report covers (the range's end minus one day).
  Q_PROPERTY(QDate lastDate READ lastDate NOTIFY rangeChanged)
  // The first and the last day in the interface language ("Dec 14,
  // 2026"), told again as soon as the range or the language changes.
  Q_PROPERTY(QString startDayText READ startDayText NOTIFY dayTextsChanged)
  Q_PROPERTY(QString lastDayText READ lastDayText NOTIFY dayTextsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  // Some sale in the range: the page shows figures, else its empty state.
  Q_PROPERTY(bool hasData READ hasData NOTIFY figuresChanged)
  Q_PROPERTY(double totalRevenue READ totalRevenue NOTIFY figuresChanged)
  Q_PROPERTY(double estimatedProfit READ estimatedProfit NOTIFY figuresChanged)
  Q_PROPERTY(int salesCount READ salesCount NOTIFY figuresChanged)
  Q_PROPERTY(double averageSale READ averageSale NOTIFY figuresChanged)
  Q_PROPERTY(sorvanta::TopProductsModel* topProducts READ topProducts CONSTANT)
  Q_PROPERTY(sorvanta::PaymentSharesModel* salesByPayment READ salesByPayment CONSTANT)

 public:
  // The first day the date picker offers.
  static QDate firstPickableDate() { return QDate(2020, 1, 1); }

  // `now` gives the current instant (the records' clock when empty);
  // `decimals` those of the store's currency (2 when empty).
  explicit ReportsController(ReportRecords records, std::function<Instant()> now = {},
                             std::function<int()> decimals = {}, QObject* parent = nullptr);

  void onStart() override;
  void onStop() override { stopped_ = true; }

  ReportPeriod period() const { return period_; }
  int periodIndex() const { return static_cast<int>(period_); }
  // A daily, weekly or monthly period recomputes its range and loads; a
  // change to custom keeps the range. Setting the held period does nothing.
  void setPeriod(ReportPeriod period);
  void setPeriodIndex(int period);

  const ReportDays& range() const { return range_; }
  QDate startDate() const;
  QDate lastDate() const;
  QString startDayText() const;
  QString lastDayText() const;
  bool loading() const { return runningLoads_ > 0; }
  const ReportFigures& figures() const { return figures_; }
  bool hasData() const { return figures_.salesCount > 0; }
  double totalRevenue() const { return figures_.totalRevenue; }
  double estimatedProfit() const { return figures_.estimatedProfit; }
  int salesCount() const { return static_cast<int>(figures_.salesCount); }
  double averageSale() const { return figures_.averageSale; }
  TopProductsModel* topProducts() const { return topProducts_; }
  PaymentSharesModel* salesByPayment() const { return salesByPayment_; }

  // Loads the figures of the current range.
  QCoro::Task<void> loadReport();
  Q_INVOKABLE void reload() { loadReport(); }

  // A day picked for the start or for the end of a custom range (held
  // between firstPickableDate() and today): the range follows the pick
  // rules of report_period.h, the period becomes custom, and a load starts.
  // Gives the load.
  QCoro::Task<void> pickStart(QDate day);
  QCoro::Task<void> pickEnd(QDate day);
  Q_INVOKABLE void pickStartDay(int year, int month, int day) { pickStart(QDate(year, month, day)); }
  Q_INVOKABLE void pickEndDay(int year, int month, int day) { pickEnd(QDate(year, month, day)); }

  // Where the date picker opens, and the days it offers: {year, month,
  // day} of the start (or of the last day when `forEnd`), and firstYear,
  // firstMonth, firstDay, lastYear, lastMonth, lastDay.
  Q_INVOKABLE QVariantMap pickerDays(bool forEnd) const;

  // The first (or the last) day of the range in an interface language
  // ("pt", "en"): "Dec 14, 2026", "14 de dez. de 2026".
  Q_INVOKABLE QString dayText(bool last, const QString& localeCode) const;

 signals:
  void periodChanged();
  void rangeChanged();
  void dayTextsChanged();
  void loadingChanged();
  void figuresChanged();

 private:
  std::chrono::local_days today() const;
  QCoro::Task<void> pickRange(ReportDays range);
  void setRange(const ReportDays& range);
  void setFigures(ReportFigures figures);

  ReportRecords records_;
  std::function<Instant()> now_;
  std::function<int()> decimals_;
  ReportPeriod period_ = ReportPeriod::daily;
  ReportDays range_;
  ReportFigures figures_;
  std::shared_ptr<KnownCosts> knownCosts_ = std::make_shared<KnownCosts>();
  TopProductsModel* topProducts_;
  PaymentSharesModel* salesByPayment_;
  int runningLoads_ = 0;
  uint64_t newestLoad_ = 0;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORTS_CONTROLLER_H_
