// The record operations the printer settings work with (box "printers").
// Every operation runs on the UI thread's event loop; a failing one throws
// and the printers controller reports it.
#ifndef SORVANTA_PRINTING_PRINTER_RECORDS_H_
#define SORVANTA_PRINTING_PRINTER_RECORDS_H_

#include <QCoroTask>

#include <functional>
#include <string>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

struct PrinterRecords {
  // Every configured printer, in key order.
  std::function<QCoro::Task<std::vector<Printer>>()> getAll;
  // Stores the printer under its id, replacing one with the same id.
  std::function<QCoro::Task<void>(Printer printer)> save;
  std::function<QCoro::Task<void>(std::string id)> remove;
};

// The operations on the data layer (PrinterRepository).
PrinterRecords repositoryPrinterRecords();

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTER_RECORDS_H_
