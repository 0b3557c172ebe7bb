// Numbers typed into workbook cells, as the importers read them. Both take
// the cell's text already trimmed.
//
// Plain C++.
#ifndef SORVANTA_SPREADSHEETS_CELL_NUMBERS_H_
#define SORVANTA_SPREADSHEETS_CELL_NUMBERS_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace sorvanta::xlsx {

// A decimal number with "." before the decimals: an optional sign, digits
// with at most one point (at least one digit), an optional exponent
// ("2.5", "-1", ".5", "3.", "1e3"). A comma, a blank inside, NaN, infinity
// and values too large for a double are no number.
std::optional<double> readDecimalText(std::string_view text);

// A whole number: an optional sign and decimal digits ("2.5" and "100.0"
// are none). Values beyond 64 bits are none.
std::optional<int64_t> readWholeText(std::string_view text);

}  // namespace sorvanta::xlsx

#endif  // SORVANTA_SPREADSHEETS_CELL_NUMBERS_H_
