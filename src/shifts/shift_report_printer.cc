#include "shifts/shift_report_printer.h"

namespace sorvanta {

ShiftReportPrinter& shiftReportPrinter() {
  static ShiftReportPrinter printer;
  return printer;
}

}  // namespace sorvanta
