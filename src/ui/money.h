// Money and quantity texts and rounding, in plain C++ so that receipts,
// reports and workbooks use the same rules as the screens without a window
// or a session: everything they depend on (currency code, symbol, unit) is
// passed in.
//
// Rounding works on the amount's shortest decimal form, the text that reads
// back as the same double (1.005, not 1.00499999999999989...), and halves go
// away from zero: 1.005 -> 1.01, 2.675 -> 2.68, 12.5 -> 13. printf would
// round exact binary ties to even, which is wrong for amounts shown to
// people.
#ifndef SORVANTA_UI_MONEY_H_
#define SORVANTA_UI_MONEY_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "data/enums.h"

namespace sorvanta {

struct RoundedDecimal {
  bool negative = false;   // only when the rounded value is not zero
  std::string integer;     // at least one digit, no leading zeros
  std::string fraction;    // exactly the requested number of digits
};

// `value` rounded to `decimals` (0 or more) places. Infinite and NaN values
// give zero: they never stand for an amount.
RoundedDecimal roundHalfAwayFromZero(double value, int decimals);

// `value` rounded to `decimals` places as a double (the nearest double to
// the rounded decimal text). A zero result is +0; NaN and infinity give 0.
double roundToDecimals(double value, int decimals);

// "1234567" -> "1,234,567".
std::string groupThousands(const std::string& integerDigits);

// Decimals of a currency code (exact, case-sensitive): 0, 3, or 2 for every
// other code, the empty one included.
int currencyDecimalsFor(std::string_view currencyCode);

// `amount` rounded to the decimals of `currencyCode`.
double roundToCurrency(double amount, std::string_view currencyCode);

// True for the currencies whose symbol follows the amount.
bool isSymbolAfterAmountFor(std::string_view currencyCode);

// `amount` in a currency: rounded to the currency's decimals, "," between
// thousands and "." before the decimals whatever the interface language;
// "1,235 Kz" for symbol-after currencies, "-$5.00" otherwise (an empty
// symbol leaves the bare digits). UTF-8 in and out.
std::string formatMoneyText(double amount, std::string_view currencyCode,
                            std::string_view currencySymbol);

// At most three decimals, no trailing zeros, no trailing point:
// 2.5 -> "2.5", 2.0 -> "2", 0.0004 -> "0", -1.25 -> "-1.25".
std::string trimDecimals3Text(double value);

// A stored whole-number quantity in its unit: 2500 kg -> "2.5 kg",
// 150 meter -> "1.5 m", 3 unit -> "3 un".
std::string formatQuantityText(UnitDisplay unit, int64_t storedQuantity);

}  // namespace sorvanta

#endif  // SORVANTA_UI_MONEY_H_
