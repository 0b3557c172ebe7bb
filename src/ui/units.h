// Units of measure and stock quantities.
//
// A product's stock and every stock movement are whole numbers of base
// units: grams for kg, centimetres for metres, millilitres for litres, and
// whole items for "unit" products and for products sold as whole items. A
// product sold by fraction keeps a typed or weighed amount as a decimal
// number of its display unit (kg, m, L, un) and converts it only when the
// stock changes.
//
// Conversions round on the amount's shortest decimal form with halves away
// from zero, so a typed 1.2345 kg is 1235 g and 0.125 m is 13 cm, never the
// neighbouring value that binary arithmetic would give.
//
// Plain C++: receipts, workbooks and tests use it without Qt.
#ifndef SORVANTA_UI_UNITS_H_
#define SORVANTA_UI_UNITS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/catalog_records.h"
#include "data/enums.h"

namespace sorvanta {

// Base units per display unit: kg 1000, meter 100, liter 1000, unit 1; a
// product without a unit counts in whole items (1).
int unitScale(std::optional<UnitDisplay> unit);

// "kg", "m", "L", "un"; "" without a unit.
std::string_view unitSuffix(std::optional<UnitDisplay> unit);

// The translation key of the unit picker's label:
// "product.unit.label_kilogram", "_meter", "_liter", "_unit".
std::string_view unitDisplayLabelKey(UnitDisplay unit);

// Sold by fraction with a unit set. A product sold by fraction without a
// unit is handled as whole items (scale 1, plain integer stock).
bool isFractional(const Item& item);

// `amount` display units times `times`, in base units of `unit`, rounded to
// the nearest whole number with halves away from zero. NaN and infinity
// give 0; results beyond the 64-bit range stop at its ends.
int64_t toBaseUnits(double amount, std::optional<UnitDisplay> unit, int64_t times = 1);

// A typed amount ("." or "," as the decimal point, surrounding blanks
// ignored) in base units of `unit`. A text that does not read as a number
// ("", ".", "1.2,5", "abc") counts as 0.
int64_t toBaseUnits(std::string_view text, std::optional<UnitDisplay> unit);

// A typed amount of a product sold as whole items: a decimal integer
// (surrounding blanks ignored), 0 when the text is not one.
int64_t parseWholeQuantity(std::string_view text);

// The product's stock as text: "1.5 kg" for a fractional product (at most
// three decimals, no trailing zeros), otherwise the plain integer ("-3").
std::string stockText(const Item& item);

}  // namespace sorvanta

#endif  // SORVANTA_UI_UNITS_H_
