// A report's figures computed where the records are. A LAN client asks its
// server for them in one request, the server read "report" of the box
// "sales" (data/server_reads.h); the server computes them over its own
// boxes with the same load as every PC (report_load.h), so a report shows
// the same figures on a client as on the server, and its sales and their
// products' costs never travel.
#ifndef SORVANTA_REPORTS_REPORT_SERVER_H_
#define SORVANTA_REPORTS_REPORT_SERVER_H_

#include <string_view>

#include "data/local_query.h"
#include "reports/report_period.h"
#include "reports/report_records.h"
#include "reports/sales_tally.h"
#include "store/value.h"

namespace sorvanta {

inline constexpr std::string_view kReportServerRead = "report";

// The request: {"start": first day, "end": the day after the last, as
// "YYYY-MM-DD", "decimals": the amounts' decimals, 0 to 6}.
vorn::Map reportRequestBody(const ReportDays& range, int decimals);

// The answer: {"totalRevenue", "salesCount", "averageSale",
// "estimatedProfit", "topProducts": [{"name", "quantity"}],
// "salesByPayment": [{"name", "amount"}]}. Amounts travel as the doubles
// they are (JSON keeps every double exactly).
vorn::Map figuresToMap(const ReportFigures& figures);
// Throws RecordTypeError for a map of another shape.
ReportFigures figuresFromMap(const vorn::Map& map);

// The records of the boxes that `opener` gives (the server's own), read
// at once: the sales of a range, the refund records of a sale, the costs
// of products. No server figures, no product count or list.
ReportRecords boxReportRecords(BoxOpener opener);

// Registers the server read: it refuses (ServerReadRefused) a body whose
// days do not read or whose end is not after its start, and decimals out
// of 0 to 6; it computes the figures with the server's clock.
void registerReportServerRead();

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_SERVER_H_
