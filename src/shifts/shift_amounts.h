// The amount texts of the shift dialogs' money fields. A field holds only
// the digits 0 to 9 and the point, typed or pasted; its amount is read
// strictly (a number or nothing) or leniently (anything that is not a
// number counts as 0).
#ifndef SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_
#define SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_

#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

// The cash dialog's message for an amount that is not a number above 0,
// in English whatever the interface language.
inline constexpr const char* kInvalidAmountText = "Please enter a valid amount";

// `text` with every character but '0'..'9' and '.' dropped.
std::string keepAmountCharacters(std::string_view text);

// The number written in `text`: digits with at most one point and at least
// one digit ("5", "5.", ".5", "0.25"); none for anything else ("", ".",
// "1.2.3", "abc", " 5"), and for a number too large for a double.
std::optional<double> parseAmount(std::string_view text);

// parseAmount, or 0 when it gives none.
double lenientAmount(std::string_view text);

// The check of the cash movement dialog's amount.
enum class CashAmountCheck {
  ok,        // a number above 0
  required,  // empty
  invalid,   // anything else: 0, "0.00", ".", "1.2.3"
};
CashAmountCheck checkCashAmount(std::string_view text);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_
