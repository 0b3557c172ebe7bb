// The way the shift screens print a closed shift's report: a function that
// lays the report out for the default printer and sends it, reporting its
// own outcome (no default printer, a failed print). The printing side
// installs it at start-up; until then it is empty and the screens say that
// no default printer is configured.
#ifndef SORVANTA_SHIFTS_SHIFT_REPORT_PRINTER_H_
#define SORVANTA_SHIFTS_SHIFT_REPORT_PRINTER_H_

#include <QCoroTask>
#include <functional>

#include "data/sales_records.h"

namespace sorvanta {

using ShiftReportPrinter = std::function<QCoro::Task<void>(CashRegister shift)>;

// The application's; empty until printing is connected.
ShiftReportPrinter& shiftReportPrinter();

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_REPORT_PRINTER_H_
