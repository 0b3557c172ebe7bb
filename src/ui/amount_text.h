// Reading and editing the text of money and quantity fields, without Qt.
// An amount has at most one decimal separator, "." or "," whatever the
// interface language (a Portuguese keyboard types "2,50"); the fields keep
// it as "." so a typed amount reads the same everywhere. A text with two
// separators ("1.234,50") is no number: nothing guesses which one was
// meant. Text that is not a number reads as 0 unless the field itself
// rejects it.
#ifndef SORVANTA_UI_AMOUNT_TEXT_H_
#define SORVANTA_UI_AMOUNT_TEXT_H_

#include <cstddef>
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

// Whether `c` separates an amount's decimals: "." or ",".
constexpr bool isDecimalSeparator(char c) { return c == '.' || c == ','; }

// The number an amount text stands for: ASCII digits with at most one
// decimal separator and at least one digit ("12", "12.", ".5", "0.50",
// "2,50"), blanks around it ignored. Anything else, "" and "." included,
// is no number.
std::optional<double> readAmountText(std::string_view text);

// readAmountText, with no number read as 0.
double amountOrZero(std::string_view text);

// Only the digits and decimal separators of `text`, in order, each
// separator written as "." (the characters an amount field lets the
// keyboard type): "2,50" -> "2.50", "1.2,3" -> "1.2.3", which reads as no
// number.
std::string keepAmountCharacters(std::string_view text);

// The digits of `text` and its first decimal separator, written as ".";
// later separators are dropped as the keypad drops a second point:
// "0,75" -> "0.75", "1.2.3" -> "1.23".
std::string keepDecimalAmount(std::string_view text);

// The longest start of `text` made of digits, at most one decimal
// separator (written as ".") and at most `decimals` digits after it:
// "12.345" -> "12.34" for 2, "1.2.3" -> "1.2", "0,5" -> "0.5", "a1" -> "".
std::string limitAmountText(std::string_view text, int decimals);

// The most characters a typed stock quantity keeps: every whole number of
// 15 digits, and every amount of 15 characters times a unit's scale (at
// most 1000), fits the stock's 64-bit range.
inline constexpr size_t kMaxQuantityLength = 15;

// What a stock quantity field keeps of a typed text, at most
// kMaxQuantityLength characters: keepDecimalAmount for a decimal amount
// (a product sold by fraction), else the digits only.
std::string keepQuantityText(std::string_view text, bool decimal);

// `value` rounded half away from zero and written with exactly `decimals`
// decimals and "." as the point: 25 -> "25.00", 1.234 -> "1.23" for 2.
std::string fixedDecimalsText(double value, int decimals);

}  // namespace sorvanta

#endif  // SORVANTA_UI_AMOUNT_TEXT_H_
