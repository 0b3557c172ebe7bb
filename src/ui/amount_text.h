// Reading and editing the text of money and quantity fields, without Qt.
// The decimal separator is always "." so a typed amount means the same in
// every language the interface offers. Text that is not a number reads as
// 0 unless the field itself rejects it.
#ifndef SORVANTA_UI_AMOUNT_TEXT_H_
#define SORVANTA_UI_AMOUNT_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

// A currency as money texts need it: its code (for the decimals and the
// side of the symbol) and its symbol.
struct CurrencyFormat {
  std::string code;
  std::string symbol;
};

// formatMoneyText of money.h in `currency`.
std::string formatMoneyText(double amount, const CurrencyFormat& currency);

// The number an amount text stands for: ASCII digits with at most one "."
// and at least one digit ("12", "12.", ".5", "0.50"), blanks around it
// ignored. Anything else, "" and "." included, is no number.
std::optional<double> readAmountText(std::string_view text);

// readAmountText, with no number read as 0.
double amountOrZero(std::string_view text);

// Only the digits and points of `text`, in order (the characters an amount
// field lets the keyboard type).
std::string keepAmountCharacters(std::string_view text);

// The longest start of `text` made of digits, at most one "." and at most
// `decimals` digits after it: "12.345" -> "12.34" for 2, "1.2.3" -> "1.2",
// "a1" -> "".
std::string limitAmountText(std::string_view text, int decimals);

// `value` rounded half away from zero and written with exactly `decimals`
// decimals and "." as the point: 25 -> "25.00", 1.234 -> "1.23" for 2.
std::string fixedDecimalsText(double value, int decimals);

}  // namespace sorvanta

#endif  // SORVANTA_UI_AMOUNT_TEXT_H_
