// One load of a report: the sales of a range summed in one pass as they are
// stored (SalesTally); when the range ended before `now`, the refund
// records of its refunded sales read by their numbers (a refund falls
// after its sale, so in a range that has not ended they were all in the
// pass); then each sold product's cost read by its id, once per distinct
// product.
#ifndef SORVANTA_REPORTS_REPORT_LOAD_H_
#define SORVANTA_REPORTS_REPORT_LOAD_H_

#include <QCoroTask>
#include <memory>
#include <string>
#include <unordered_map>

#include "reports/report_period.h"
#include "reports/report_records.h"
#include "reports/sales_tally.h"

namespace sorvanta {

// Costs known from an earlier load, by product id.
using KnownCosts = std::unordered_map<std::string, double>;

// The figures of `range`. A failed read of the sales throws. A product
// that is not stored counts by the 30 % rule; when reading a product
// fails, its cost from `known` (the costs an earlier load read) stands in,
// else the 30 % rule. `known` (none: nothing known) is then updated with
// every cost read.
// Amounts are rounded to `decimals`.
QCoro::Task<ReportFigures> loadReportFigures(ReportRecords records, ReportDays range,
                                             std::shared_ptr<KnownCosts> known, Instant now,
                                             int decimals);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_LOAD_H_
