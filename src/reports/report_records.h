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
#include "data/clock.h"
#include "data/sale_view.h"
#include "data/sales_records.h"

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
  // The stored product under the id, or none.
  std::function<QCoro::Task<std::optional<Item>>(std::string id)> productById;
  // The number of products, active or not.
  std::function<QCoro::Task<int64_t>()> productCount;
  // The `n` newest products, newest first.
  std::function<QCoro::Task<std::vector<Item>>(int64_t n)> latestProducts;
};

ReportRecords dataReportRecords();

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_REPORT_RECORDS_H_
