#include "shifts/shift_amounts.h"

namespace sorvanta {
CashAmountCheck checkCashAmount(std::string_view text) {
  if (text.empty()) return CashAmountCheck::required;
  const std::optional<double> amount = readAmountText(text);
  return amount && *amount > 0.0 ? CashAmountCheck::ok : CashAmountCheck::invalid;
}

}  // namespace sorvanta
