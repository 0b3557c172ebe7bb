// The receipt context, the test ticket and the shift duration text.
#include "printing/receipt_layouts.h"

#include <exception>

#include "data/shift_summary.h"
#include "printing/receipt_builder.h"
#include "ui/money.h"

namespace sorvanta {

QString ReceiptContext::money(double amount) const {
  return QString::fromStdString(
      formatMoneyText(amount, store.currencyCode, store.currencySymbol));
}

QString ReceiptContext::logoFile() const {
  if (!store.logoPath || store.logoPath->empty()) return {};
  try {
    return resolvePath(QString::fromStdString(*store.logoPath));
  } catch (const std::exception&) {
    return {};  // no data folder yet: no logo
  }
}

QByteArray buildTestTicket(const ReceiptContext& ctx, PaperSize paperSize) {
  ReceiptBuilder b(paperSize);
  const Instant at = now();
  b.init();
  b.boldCenteredText(QString::fromStdString(ctx.store.name).toUpper());
  b.centeredText(ctx.tr("printer.test_print"));
  b.doubleSeparator();
  b.twoColumnLine(ctx.tr("printer.paper_size"),
                  paperSize == PaperSize::mm58 ? QStringLiteral("58mm") : QStringLiteral("80mm"));
  b.twoColumnLine(ctx.tr("common.date"), ctx.dateTime(at));
  b.separator();
  b.titleText(QStringLiteral("Test OK"));
  b.doubleSeparator();
  b.cut();
  return b.bytes();
}

QString formatShiftDuration(Instant from, Instant to) {
  return QString::fromStdString(shiftLengthText(from, to));
}

QString formatShiftDuration(const CashRegister& shift) {
  return formatShiftDuration(shift.openedAt, shift.closedAt ? *shift.closedAt : now());
}

}  // namespace sorvanta
