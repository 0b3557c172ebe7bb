// Decimal text of a double rounded to a fixed number of decimals, halves
// away from zero. printf rounds exact binary ties to even (12.5 -> 12), which
// is wrong for money and quantities shown to people.
//
// The number is rounded as it is written: its shortest decimal form that
// reads back as the same double (1.005, not 1.00499999999999989...), so an
// amount typed as 1.005 rounds to 1.01.
#ifndef SORVANTA_UI_DECIMAL_TEXT_H_
#define SORVANTA_UI_DECIMAL_TEXT_H_

#include <string>

namespace sorvanta {

struct RoundedDecimal {
  bool negative = false;   // only when the rounded value is not zero
  std::string integer;     // at least one digit, no leading zeros
  std::string fraction;    // exactly the requested number of digits
};

// `value` rounded to `decimals` (0 or more) places. Infinite and NaN values
// give zero: they never stand for an amount.
RoundedDecimal roundHalfAwayFromZero(double value, int decimals);

// "1234567" -> "1,234,567".
std::string groupThousands(const std::string& integerDigits);

}  // namespace sorvanta

#endif  // SORVANTA_UI_DECIMAL_TEXT_H_
