// The shift report layout: prints the figures stored in the shift.
#include "data/sales_money.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_layouts.h"
#include "ui/money.h"

namespace sorvanta {
namespace {

void shiftInfo(ReceiptBuilder& b, const ReceiptContext& ctx, const CashRegister& shift) {
  b.sectionHeader(ctx.tr("shift.info"));
  b.twoColumnLine(ctx.tr("shift.terminal"), QString::fromStdString(shift.posName));
  b.twoColumnLine(ctx.tr("shift.opened_by"), QString::fromStdString(shift.userName) +
                                                 QStringLiteral("  ") +
                                                 ctx.timeOfDay(shift.openedAt));
  if (shift.status == ShiftStatus::closed && shift.closedAt) {
    b.twoColumnLine(ctx.tr("shift.closed_by"), QString::fromStdString(shift.closedByUserName) +
                                                   QStringLiteral("  ") +
                                                   ctx.timeOfDay(*shift.closedAt));
  }
  b.twoColumnLine(ctx.tr("shift.duration"), formatShiftDuration(shift));
  b.separator();
}

void salesSummary(ReceiptBuilder& b, const ReceiptContext& ctx, const CashRegister& shift) {
  b.sectionHeader(ctx.tr("shift.sales_summary"));
  b.twoColumnLine(ctx.tr("shift.total_sales"), ctx.money(shift.totalSales), true);
  b.twoColumnLine(ctx.tr("shift.sales_count"), QString::number(shift.salesCount));
  if (shift.totalDiscounts > 0) {
    b.twoColumnLine(ctx.tr("shift.total_discounts"),
                    QStringLiteral("-") + ctx.money(shift.totalDiscounts));
  }
  // The refunds made in the shift and what is left of its sales: the
  // payments and the expected cash below are already net of them.
  if (shift.refundsCount.value_or(0) > 0) {
    const double refunds = shift.refundsTotal.value_or(0.0);
    b.twoColumnLine(ctx.tr("shift.total_refunds"), QStringLiteral("-") + ctx.money(refunds));
    const double net = (ExactAmount::of(shift.totalSales) - ExactAmount::of(refunds))
                           .rounded(currencyDecimalsFor(ctx.store.currencyCode));
    b.twoColumnLine(ctx.tr("shift.net_sales"), ctx.money(net), true);
  }
  b.separator();
  if (!shift.payments.empty()) {
    b.sectionHeader(ctx.tr("shift.payment_summary"));
    for (const PaymentSummary& p : shift.payments)
      b.twoColumnLine(QString::fromStdString(p.name), ctx.money(p.amount));
    b.separator();
  }
}

void cashSummary(ReceiptBuilder& b, const ReceiptContext& ctx, const CashRegister& shift) {
  b.sectionHeader(ctx.tr("shift.cash_summary"));
  b.twoColumnLine(ctx.tr("shift.initial_cash"), ctx.money(shift.initialCash));
  if (shift.cashInAmount > 0) {
    b.twoColumnLine(ctx.tr("shift.cash_in"), QStringLiteral("+") + ctx.money(shift.cashInAmount));
  }
  if (shift.cashOutAmount > 0) {
    b.twoColumnLine(ctx.tr("shift.cash_out"), QStringLiteral("-") + ctx.money(shift.cashOutAmount));
  }
  b.twoColumnLine(ctx.tr("shift.expected_cash"), ctx.money(shift.expectedCash), true);
  if (shift.status != ShiftStatus::closed) return;
  b.twoColumnLine(ctx.tr("shift.actual_cash"), ctx.money(shift.actualCash));
  const QString sign = shift.difference >= 0 ? QStringLiteral("+") : QString();
  b.twoColumnLine(ctx.tr("shift.difference"), sign + ctx.money(shift.difference), true);
  if (shift.closeNote && !shift.closeNote->empty()) {
    b.textLine(ctx.tr("shift.note") + QStringLiteral(": ") +
               QString::fromStdString(*shift.closeNote));
  }
}

}  // namespace

QByteArray buildShiftReport(const ReceiptContext& ctx, const CashRegister& shift,
                            const Printer& printer) {
  ReceiptBuilder b(printer.paperSize);
  b.init();
  if (ctx.store.printLogo && printer.protocol != PrinterProtocol::bluetooth) {
    b.printLogo(ctx.logoFile());
  }
  b.titleText(QString::fromStdString(ctx.store.name));
  b.feed();
  b.centeredText(ctx.tr("receipt.shift_close_report"));
  b.doubleSeparator();
  shiftInfo(b, ctx, shift);
  salesSummary(b, ctx, shift);
  cashSummary(b, ctx, shift);
  b.doubleSeparator();
  if (shift.closedAt) b.centeredText(ctx.dateTime(*shift.closedAt));
  b.cut();
  return b.bytes();
}

}  // namespace sorvanta
