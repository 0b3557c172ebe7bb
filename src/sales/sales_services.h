// What the sales history uses from outside its folder: the receipt print,
// the sales workbook export and new sale numbers for refund records. The
// application wires them; a part left empty does nothing (no print, no
// export) or, for the numbers, makes a partial refund fail.
#ifndef SORVANTA_SALES_SALES_SERVICES_H_
#define SORVANTA_SALES_SALES_SERVICES_H_

#include <QCoroTask>
#include <functional>
#include <string>

#include "app/core/workbook_actions.h"
#include "data/clock.h"
#include "data/sales_records.h"

namespace sorvanta {

struct SalesServices {
  // Prints the sale's receipt again on the default printer, never opening
  // the cash drawer; reports its own outcome.
  std::function<QCoro::Task<void>(Sale sale)> reprint;
  // The sales export (exportToFile) of every stored sale.
  WorkbookOperations workbook;
  // A sale number no sale of the instant's day carries; throws when none
  // was found.
  std::function<QCoro::Task<std::string>(Instant at)> newSaleNumber;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_SERVICES_H_
