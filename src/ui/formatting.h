// Texts of money, stock quantities and date-times for the screens, as
// QString; the rules themselves live in ui/money.h (plain C++, no Qt).
// Everything they depend on is passed in: the caller knows the currency
// and the language.
#ifndef SORVANTA_UI_FORMATTING_H_
#define SORVANTA_UI_FORMATTING_H_

#include <QDateTime>
#include <QString>

#include <cstdint>

#include "data/enums.h"

namespace sorvanta {

// Decimals shown for a currency code (exact, case-sensitive): 0, 3, or 2
// for every other code, the empty one included.
int currencyDecimalsFor(const QString& currencyCode);

// True for the currencies whose symbol follows the amount.
bool isSymbolAfterAmountFor(const QString& currencyCode);

// `amount` in a currency: rounded half away from zero to the currency's
// decimals, "," between thousands and "." before the decimals in every
// interface language; "1,235 Kz" for symbol-after currencies, "-$5.00"
// otherwise (an empty symbol leaves the bare digits).
QString formatMoneyIn(double amount, const QString& currencyCode,
                      const QString& currencySymbol);

// At most three decimals, no trailing zeros, no trailing point:
// 2.5 -> "2.5", 2.0 -> "2", 0.0004 -> "0", -1.25 -> "-1.25".
QString trimDecimals3(double value);

// A stored whole-number quantity in its unit (unitScale and unitSymbol of
// data/enums.h): 2500 kg -> "2.5 kg",
// 150 meter -> "1.5 m", 3 unit -> "3 un".
QString formatQuantity(UnitDisplay unit, int64_t storedQuantity);

// The translation key of a sale status's label: "sale.status_paid",
// "sale.status_refunded" or "sale.status_partial_refund".
const char* statusLabelKey(SaleStatus status);

// Date and time in an interface language ("pt" or "en"; a code with a
// country falls back to its language): "Jan 5, 2025 3:07 PM" in English,
// "5 de jan. de 2025 15:07" in Portuguese. The date-time is shown as it is
// held, with no conversion between UTC and local time. An invalid
// date-time gives the empty text.
QString formatDateTime(const QDateTime& dateTime, const QString& localeCode);

// The date alone, as formatDateTime writes it: "Dec 14, 2026" in English,
// "14 de dez. de 2026" in Portuguese; an invalid date gives "".
QString formatDate(const QDate& date, const QString& localeCode);

// The time of day alone (hour and minute) as formatDateTime writes it:
// "3:07 PM" in English, "15:07" in Portuguese.
QString formatTimeOfDay(const QDateTime& dateTime, const QString& localeCode);

}  // namespace sorvanta

#endif  // SORVANTA_UI_FORMATTING_H_
