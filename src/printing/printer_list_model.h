// The configured printers as a list model, in the order they were loaded.
// Each row carries what the printer card shows: name, protocol and paper
// size (names and label keys), address, port, whether it is the default
// and whether it can print a test ticket (it has an address).
#ifndef SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_
#define SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

// "printer.bluetooth", "printer.ethernet", "printer.usb".
const char* protocolLabelKey(PrinterProtocol protocol);
// "printer.paper_58mm", "printer.paper_80mm".
const char* paperSizeLabelKey(PaperSize paperSize);

class PrinterListModel : public QAbstractListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Owned by PrintersController")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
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

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  int count() const { return static_cast<int>(printers_.size()); }
  const std::vector<Printer>& printers() const { return printers_; }
  std::optional<Printer> at(int row) const;
  void setPrinters(std::vector<Printer> printers);

 signals:
  void countChanged();

 private:
  std::vector<Printer> printers_;
};

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINTER_LIST_MODEL_H_
