// What the shift screens use from outside the shifts folder: the terminals
// the open-shift dialog offers (kept by the terminals' settings), the
// printer of a closed shift's report, and the shifts workbook export. The
// application wires them when it makes the shift controller; a part left
// empty acts as if nothing were there: no terminal to choose, "no default
// printer" when a report is printed, and no export.
#ifndef SORVANTA_SHIFTS_SHIFT_SERVICES_H_
#define SORVANTA_SHIFTS_SHIFT_SERVICES_H_

#include <QMetaObject>
#include <QObject>

#include <QCoroTask>
#include <functional>
#include <vector>

#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

// Lays a closed shift's report out for the default printer and sends it,
// reporting its own outcome (no default printer, a failed send). May throw
// when the report cannot be laid out (no store).
using ShiftReportPrinter = std::function<QCoro::Task<void>(CashRegister shift)>;

// The store's active terminals, followed as they change.
struct TerminalChoices {
  // The active terminals now, in list order.
  std::function<std::vector<POSDevice>()> active;
  // Calls `changed` after every change of the list, for as long as
  // `context` lives; gives the connection (invalid when there is nothing
  // to follow yet).
  std::function<QMetaObject::Connection(QObject* context, std::function<void()> changed)> follow;
};

// Writes every stored shift into a workbook through the save dialog: true
// when written, false when the dialog was cancelled; throws on failure.
using ShiftsExporter = std::function<QCoro::Task<bool>()>;

struct ShiftServices {
  TerminalChoices terminals;
  ShiftReportPrinter printReport;
  ShiftsExporter exportShifts;
};

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_SERVICES_H_
