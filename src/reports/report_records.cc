#include "reports/report_records.h"

#include "data/catalog_repositories.h"
#include "data/sales_repositories.h"

namespace sorvanta {

ReportRecords dataReportRecords() {
  return {&SaleRepository::visitBetween, &SaleRepository::refundsOf, &ItemRepository::getById,
          &ItemRepository::count, &ItemRepository::latest};
}

}  // namespace sorvanta
