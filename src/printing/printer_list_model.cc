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

PrinterListModel::PrinterListModel(QObject* parent)
    : RowListModel({"printerId", "name", "protocol", "protocolLabel", "paperSize",
                    "paperSizeLabel", "address", "port", "isDefault", "canTestPrint"},
                   parent) {}

std::optional<Printer> PrinterListModel::at(int row) const {
  if (row < 0 || row >= static_cast<int>(printers_.size())) return std::nullopt;
  return printers_[static_cast<size_t>(row)];
}

void PrinterListModel::setPrinters(std::vector<Printer> printers) {
  QList<Row> rows;
  rows.reserve(qsizetype(printers.size()));
  for (const Printer& p : printers) {
    rows.append(Row{QString::fromStdString(p.id), QString::fromStdString(p.name),
                    QString::fromUtf8(enumName(p.protocol)),
                    QString::fromUtf8(protocolLabelKey(p.protocol)),
                    QString::fromUtf8(enumName(p.paperSize)),
                    QString::fromUtf8(paperSizeLabelKey(p.paperSize)),
                    QString::fromStdString(p.address.value_or(std::string())),
                    p.port ? static_cast<int>(*p.port) : 0, p.isDefault,
                    p.address && !p.address->empty()});
  }
  printers_ = std::move(printers);
  replaceRows(std::move(rows));
}

}  // namespace sorvanta
