#include "printing/printer_list_model.h"

namespace sorvanta {

const char* protocolLabelKey(PrinterProtocol protocol) {
  switch (protocol) {
    case PrinterProtocol::bluetooth: return "printer.bluetooth";
    case PrinterProtocol::ethernet: return "printer.ethernet";
    case PrinterProtocol::usb: return "printer.usb";
  }
  return "";
}

const char* paperSizeLabelKey(PaperSize paperSize) {
  return paperSize == PaperSize::mm58 ? "printer.paper_58mm" : "printer.paper_80mm";
}

int PrinterListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count();
}

QVariant PrinterListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
  const Printer& p = printers_[static_cast<size_t>(index.row())];
  switch (role) {
    case IdRole: return QString::fromStdString(p.id);
    case Qt::DisplayRole:
    case NameRole: return QString::fromStdString(p.name);
    case ProtocolRole: return QString::fromUtf8(enumName(p.protocol));
    case ProtocolLabelRole: return QString::fromUtf8(protocolLabelKey(p.protocol));
    case PaperSizeRole: return QString::fromUtf8(enumName(p.paperSize));
    case PaperSizeLabelRole: return QString::fromUtf8(paperSizeLabelKey(p.paperSize));
    case AddressRole: return QString::fromStdString(p.address.value_or(std::string()));
    case PortRole: return p.port ? static_cast<int>(*p.port) : 0;
    case IsDefaultRole: return p.isDefault;
    case CanTestPrintRole: return p.address && !p.address->empty();
    default: return {};
  }
}

QHash<int, QByteArray> PrinterListModel::roleNames() const {
  return {{IdRole, "printerId"},
          {NameRole, "name"},
          {ProtocolRole, "protocol"},
          {ProtocolLabelRole, "protocolLabel"},
          {PaperSizeRole, "paperSize"},
          {PaperSizeLabelRole, "paperSizeLabel"},
          {AddressRole, "address"},
          {PortRole, "port"},
          {IsDefaultRole, "isDefault"},
          {CanTestPrintRole, "canTestPrint"}};
}

std::optional<Printer> PrinterListModel::at(int row) const {
  if (row < 0 || row >= count()) return std::nullopt;
  return printers_[static_cast<size_t>(row)];
}

void PrinterListModel::setPrinters(std::vector<Printer> printers) {
  const bool countChanges = printers.size() != printers_.size();
  beginResetModel();
  printers_ = std::move(printers);
  endResetModel();
  if (countChanges) emit countChanged();
}

}  // namespace sorvanta
