// The sale receipt layout.
#include <QString>

#include "data/real_text.h"
#include "printing/receipt_builder.h"
#include "printing/receipt_layouts.h"
#include "ui/money.h"

namespace sorvanta {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

bool hasText(const std::optional<std::string>& s) { return s && !s->empty(); }

// "x3", or "x0.5000" for a weighed line.
QString quantityText(const SaleItem& item) {
  if (!item.fractionQty) return QStringLiteral("x%1").arg(item.quantity);
  const RoundedDecimal r = roundHalfAwayFromZero(*item.fractionQty, 4);
  return QStringLiteral("x%1%2.%3")
      .arg(r.negative ? QStringLiteral("-") : QString(), qs(r.integer), qs(r.fraction));
}

// "IVA (16.0% incl.)" or "IVA (16.0%)".
QString taxLabel(const Store& store) {
  return qs(store.taxName) + QStringLiteral(" (") + qs(formatReal(store.taxRate)) +
         (store.taxType == TaxType::inclusive ? QStringLiteral("% incl.)") : QStringLiteral("%)"));
}

void header(ReceiptBuilder& b, const ReceiptContext& ctx) {
  const Store& store = ctx.store;
  b.titleText(qs(store.name));
  b.feed();
  if (hasText(store.address)) b.centeredText(qs(*store.address));
  QStringList contacts;
  if (hasText(store.phone)) contacts << qs(*store.phone);
  if (hasText(store.email)) contacts << qs(*store.email);
  if (!contacts.isEmpty()) b.centeredText(contacts.join(QStringLiteral(" | ")));
  if (hasText(store.headerLine)) b.centeredText(qs(*store.headerLine));
  b.doubleSeparator();
}

void saleInfo(ReceiptBuilder& b, const ReceiptContext& ctx, const Sale& sale) {
  b.twoColumnLine(ctx.tr("pos.receipt"), QStringLiteral("#") + qs(sale.saleNumber), true);
  b.twoColumnLine(ctx.tr("common.date"), ctx.dateTime(sale.createdAt));
  if (!sale.posName.empty()) b.twoColumnLine(ctx.tr("shift.terminal"), qs(sale.posName));
  b.twoColumnLine(ctx.tr("pos.served_by"), qs(sale.userName));
  if (sale.customerName) b.twoColumnLine(ctx.tr("pos.customer"), qs(*sale.customerName));
  b.separator();
}

void lines(ReceiptBuilder& b, const ReceiptContext& ctx, const Sale& sale) {
  b.twoColumnLine(ctx.tr("pos.item"),
                  ctx.tr("pos.qty") + QStringLiteral("   ") + ctx.tr("pos.total"), true);
  b.separator();
  for (const SaleItem& item : sale.items) {
    const double amount = item.price * static_cast<double>(item.quantity) - item.discountAmount;
    b.itemLine(qs(item.itemName), quantityText(item), ctx.money(amount));
    if (item.discountAmount > 0) {
      b.textLine(QStringLiteral("  discount: -") + ctx.money(item.discountAmount));
    }
  }
  b.separator();
}

void totals(ReceiptBuilder& b, const ReceiptContext& ctx, const Sale& sale) {
  b.twoColumnLine(ctx.tr("pos.subtotal"), ctx.money(sale.subtotal));
  if (sale.discountTotal > 0) {
    b.twoColumnLine(ctx.tr("pos.discount"), QStringLiteral("-") + ctx.money(sale.discountTotal));
  }
  if (sale.taxTotal > 0) b.twoColumnLine(taxLabel(ctx.store), ctx.money(sale.taxTotal));
  b.doubleSeparator();
  b.titleText(ctx.money(sale.total));
  b.doubleSeparator();
  for (const PaymentSummary& p : sale.payments) b.twoColumnLine(qs(p.name), ctx.money(p.amount));
  if (sale.amountReceived > 0) {
    b.twoColumnLine(ctx.tr("pos.amount_tendered"), ctx.money(sale.amountReceived));
  }
  if (sale.change > 0) b.twoColumnLine(ctx.tr("pos.change"), ctx.money(sale.change), true);
}

}  // namespace

QByteArray ReceiptBuilder::buildSaleReceipt(const ReceiptContext& ctx, const Sale& sale,
                                            const Printer& printer, bool isReprint) {
  ReceiptBuilder b(printer.paperSize);
  b.init();
  if (ctx.store.printLogo && printer.protocol != PrinterProtocol::bluetooth) {
    b.printLogo(ctx.logoFile());
  }
  header(b, ctx);
  saleInfo(b, ctx, sale);
  lines(b, ctx, sale);
  totals(b, ctx, sale);
  b.feed();
  b.separator();
  b.centeredText(hasText(ctx.store.footerLine) ? qs(*ctx.store.footerLine)
                                               : ctx.tr("pos.thank_you"));
  b.cut();
  if (!isReprint) b.openCashDrawer();
  return b.bytes();
}

}  // namespace sorvanta
