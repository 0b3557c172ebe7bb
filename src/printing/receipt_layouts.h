// The three printed layouts, built with ReceiptBuilder from plain values:
// the sale receipt (ReceiptBuilder::buildSaleReceipt), the test ticket and
// the shift report. Everything a layout reads besides its arguments comes
// from a ReceiptContext, so the layouts run without a window or a session;
// receipt_context.h makes the context of this PC's session.
#ifndef SORVANTA_PRINTING_RECEIPT_LAYOUTS_H_
#define SORVANTA_PRINTING_RECEIPT_LAYOUTS_H_

#include <QByteArray>
#include <QString>

#include <functional>

#include "data/clock.h"
#include "data/enums.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

// The store and the texts a layout prints with. Every function must be set.
struct ReceiptContext {
  // The store at the time of printing: name, contacts, header and footer,
  // tax, currency and logo.
  Store store;
  // The text of a translation key in the interface language.
  std::function<QString(const char* key)> tr;
  // A date and time as the interface language writes it.
  std::function<QString(Instant)> dateTime;
  // The time of day alone (hour and minute) as the interface language
  // writes it.
  std::function<QString(Instant)> timeOfDay;
  // The absolute path of a stored (data-folder relative) path.
  std::function<QString(const QString& storedPath)> resolvePath;

  // `amount` in the store's currency.
  QString money(double amount) const;
  // The absolute path of the store's logo, or "" when it has none (or its
  // path cannot be resolved).
  QString logoFile() const;
};

// The test ticket: store name, "printer.test_print", the paper size, the
// current time (read once) and "Test OK"; no logo, ends with the cut.
QByteArray buildTestTicket(const ReceiptContext& context, PaperSize paperSize);

// The shift report of `shift` for `printer`, with the figures stored in the
// shift (none is computed). Ends with the cut; never opens the drawer.
QByteArray buildShiftReport(const ReceiptContext& context, const CashRegister& shift,
                            const Printer& printer);

// The time from `from` to `to`, cut towards zero to whole minutes: "45m",
// "0m" under an hour, else "2h 5m".
QString formatShiftDuration(Instant from, Instant to);
// The duration of a shift: to its closedAt, or to now() without one.
QString formatShiftDuration(const CashRegister& shift);

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_RECEIPT_LAYOUTS_H_
