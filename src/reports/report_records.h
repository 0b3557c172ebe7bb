// What the reports and the dashboard read, as functions over the data
// layer: the feature passes the data layer's (dataReportRecords()), tests
// may pass their own. Each read throws on failure.
#ifndef SORVANTA_REPORTS_REPORT_RECORDS_H_
#define SORVANTA_REPORTS_REPORT_RECORDS_H_

#include <QCoroTask>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/sale_view.h"
#include "data/sales_records.h"
#include "reports/report_period.h"
#include "reports/sales_tally.h"

namespace sorvanta {

struct ReportRecords {
  // Hands every sale created from `from` to `to` (the whole second of `to`
  // included) to `take`, newest first, read in place; calls `restart` when
  // take must forget what it counted and take them again
  // (SaleRepository::visitBetween).
  std::function<QCoro::Task<>(Instant from, Instant to, std::function<void(const SaleView&)> take,
                              std::function<void()> restart)>
      visitSales;
  // The refund records of the sale numbered `saleNumber`, over the whole
  // box.
  std::function<QCoro::Task<std::vector<Sale>>(std::string saleNumber)> refundsOf;
  // The costs of the products `ids` (distinct), read in one go.
  std::function<QCoro::Task<ProductCosts>(std::vector<std::string> ids)> productCosts;
  // The number of products, active or not.
  std::function<QCoro::Task<int64_t>()> productCount;
  // The `n` newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latestProducts;
  // The figures of a range with amounts rounded to `decimals`, as the
  // records' owner computes them (report_server.h), or none: the reader
  // computes them from the reads above. Empty: always none.
  std::function<QCoro::Task<std::optional<ReportFigures>>(ReportDays range, int decimals)>
      serverFigures;
};

// The data layer's records. In LAN client mode the figures of a report
// come from the LAN server, computed there in one request; from a server
// that does not compute them, the reader reads the sales and the costs.
ReportRecords dataReportRecords();

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_RECORDS_H_
