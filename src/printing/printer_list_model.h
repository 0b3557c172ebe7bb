// The configured printers as a list model, in the order they were loaded,
// keyed by the printer's id. Each row carries what the printer card shows:
// name, protocol and paper size (names and label keys), address, port,
// whether it is the default and whether it can print a test ticket (it
// has an address).
#ifndef SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_
#define SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_

#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

#include "app/core/row_list_model.h"
#include "data/store_records.h"

namespace sorvanta {

// "printer.bluetooth", "printer.ethernet", "printer.usb".
const char* protocolLabelKey(PrinterProtocol protocol);
// "printer.paper_58mm", "printer.paper_80mm".
const char* paperSizeLabelKey(PaperSize paperSize);

class PrinterListModel : public sorvanta::RowListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by PrintersController")

 public:
  // The roles, in table order.
  enum Role {
    IdRole = Qt::UserRole + 1,  // "printerId"
    NameRole,
    ProtocolRole,        // "bluetooth", "ethernet", "usb"
    ProtocolLabelRole,   // translation key
    PaperSizeRole,       // "mm58", "mm80"
    PaperSizeLabelRole,  // translation key
    AddressRole,         // "" when none
    PortRole,            // 0 when none
    IsDefaultRole,
    CanTestPrintRole,
  };

  explicit PrinterListModel(QObject* parent = nullptr);

  const std::vector<Printer>& printers() const { return printers_; }
  std::optional<Printer> at(int row) const;
  // The rows become `printers` (ids unique).
  void setPrinters(std::vector<Printer> printers);

 private:
  std::vector<Printer> printers_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_
