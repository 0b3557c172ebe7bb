// What a close stores of a shift: its figures by the rule of
// data/sales_money.h (ShiftSummary, the same the screens show), rounded to
// the store's currency, with the count and its difference.
#ifndef SORVANTA_SHIFTS_SHIFT_FIGURES_H_
#define SORVANTA_SHIFTS_SHIFT_FIGURES_H_

#include <optional>
#include <string>
#include <string_view>

#include "data/clock.h"
#include "data/sales_records.h"
#include "data/shift_summary.h"
#include "data/store_records.h"

namespace sorvanta {

// The closing fields of a close by `closer` at `closedAt` with the counted
// cash: difference = counted - expected (negative when cash is missing),
// taken between the amounts rounded to the decimals of `currencyCode`, so
// no binary remainder is stored (28.18, never 28.180000000000007). A note
// of none keeps the shift's stored note.
ShiftClosing closingOf(const ShiftSummary& summary, double countedCash,
                       std::optional<std::string> note, const User& closer, Instant closedAt,
                       std::string_view currencyCode);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_FIGURES_H_
