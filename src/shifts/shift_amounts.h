// The shift dialogs' money fields hold only the digits 0 to 9 and the
// point, typed or pasted; their amounts are read with ui/amount_text.h
// (strictly, or with anything that is no number counting as 0). Here: the
// cash dialog's own check.
#ifndef SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_
#define SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_

#include <string_view>

#include "ui/amount_text.h"

namespace sorvanta {

// The cash dialog's message for an amount that is not a number above 0,
// in English whatever the interface language.
inline constexpr const char* kInvalidAmountText = "Please enter a valid amount";

// The check of the cash movement dialog's amount.
enum class CashAmountCheck {
  ok,        // a number above 0
  required,  // empty
  invalid,   // anything else: 0, "0.00", ".", "1.2.3"
};
CashAmountCheck checkCashAmount(std::string_view text);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_AMOUNTS_H_
