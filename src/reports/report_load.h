// One load of a report: the figures the records' owner computes when it
// does (ReportRecords::serverFigures: a LAN client's server); else the
// sales of a range summed in one pass as they are stored (SalesTally);
// when the range ended before `now`, the refund records of its refunded
// sales read by their numbers (a refund falls after its sale, so in a
// range that has not ended they were all in the pass); then the costs of
// every sold product in one read.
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

// The figures of `range`. A failed read of the sales (or of the server's
// figures) throws. A product that is not stored counts by the 30 % rule;
// when reading a product's cost fails (the read of the costs, or that
// product's record), its cost from `known` (the costs an earlier load
// read) stands in, else the 30 % rule. `known` (none: nothing known) is
// then updated with every cost read; figures computed by the server leave
// it as it was.
// Amounts are rounded to `decimals`.
QCoro::Task<ReportFigures> loadReportFigures(ReportRecords records, ReportDays range,
                                             std::shared_ptr<KnownCosts> known, Instant now,
                                             int decimals);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_LOAD_H_
