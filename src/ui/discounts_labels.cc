#include "ui/discounts_labels.h"

#include <cmath>

#include "data/real_text.h"
#include "ui/money.h"

namespace sorvanta {

std::string discountCardValueText(const Discount& preset, const CurrencyFormat& currency) {
  if (preset.type == DiscountType::fixed) return formatMoneyText(preset.value, currency);
  return fixedDecimalsText(preset.value, 0) + "%";
}

std::string discountTileValueText(const Discount& preset, const CurrencyFormat& currency) {
  if (preset.type == DiscountType::fixed) return formatMoneyText(preset.value, currency);
  const bool whole = !std::isfinite(preset.value) || preset.value == std::trunc(preset.value);
  return fixedDecimalsText(preset.value, whole ? 0 : 1) + "%";
}

std::string discountPresetLabel(const Discount& preset, const CurrencyFormat& currency) {
  const std::string value = preset.type == DiscountType::fixed
                                ? formatMoneyText(preset.value, currency)
                                : formatReal(preset.value) + "%";
  return preset.name + " (" + value + ")";
}

}  // namespace sorvanta
