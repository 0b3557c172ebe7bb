#include "reports/report_records.h"

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"
#include "reports/report_server.h"

namespace sorvanta {
namespace {

QCoro::Task<std::optional<ReportFigures>> figuresFromServer(ReportDays range, int decimals) {
  const std::optional<vorn::Map> answer = co_await OfflineDB::serverRead(
      boxes::kSales, std::string(kReportServerRead), reportRequestBody(range, decimals));
  if (!answer) co_return std::nullopt;
  co_return figuresFromMap(*answer);
}

}  // namespace

ReportRecords dataReportRecords() {
  return {&SaleRepository::visitBetween, &SaleRepository::refundsOf, &ItemRepository::costsOf,
          &ItemRepository::count,        &ItemRepository::latest,    &figuresFromServer};
}

}  // namespace sorvanta
