// How a discount preset's value is written in each place that shows it.
// Plain C++; the currency is passed in.
#ifndef SORVANTA_UI_DISCOUNTS_LABELS_H_
#define SORVANTA_UI_DISCOUNTS_LABELS_H_

#include <string>

#include "data/store_records.h"
#include "ui/amount_text.h"

namespace sorvanta {

// The settings card: a percentage rounded to a whole number, halves away
// from zero ("13%" for 12.5); a fixed amount as money.
std::string discountCardValueText(const Discount& preset, const CurrencyFormat& currency);

// A tile of the cart discount dialog: a percentage with one decimal when it
// has a fractional part and none otherwise ("7.5%", "10%"); a fixed amount
// as money.
std::string discountTileValueText(const Discount& preset, const CurrencyFormat& currency);

// The cart's discount row for a preset: its name, " (", the value and ")",
// where a percentage is the shortest form of the number with at least one
// decimal ("Promo (12.5%)", "Promo (10.0%)") and a fixed amount is money.
std::string discountPresetLabel(const Discount& preset, const CurrencyFormat& currency);

}  // namespace sorvanta

#endif  // SORVANTA_UI_DISCOUNTS_LABELS_H_
