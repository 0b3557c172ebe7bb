#include "printing/printer_records.h"

#include "data/setup_repositories.h"

namespace sorvanta {

PrinterRecords repositoryPrinterRecords() {
  PrinterRecords r;
  r.getAll = [] { return PrinterRepository::getAll(); };
  r.save = [](Printer printer) { return PrinterRepository::save(std::move(printer)); };
  r.remove = [](std::string id) { return PrinterRepository::remove(std::move(id)); };
  return r;
}

}  // namespace sorvanta
