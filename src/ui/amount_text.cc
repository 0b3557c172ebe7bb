#include "ui/amount_text.h"

#include <charconv>

#include "ui/money.h"
#include "ui/trim_blanks.h"

namespace sorvanta {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatMoneyText(double amount, const CurrencyFormat& currency) {
  return formatMoneyText(amount, currency.code, currency.symbol);
}

std::optional<double> readAmountText(std::string_view text) {
  text = trimBlanks(text);
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (isDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  // from_chars reads "12." and ".5" like any decimal text but wants a digit
  // first, so a leading point gets its zero.
  std::string number;
  if (text.front() == '.') number.push_back('0');
  number.append(text);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

double amountOrZero(std::string_view text) { return readAmountText(text).value_or(0.0); }

std::string keepAmountCharacters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (isDigit(c) || c == '.') out.push_back(c);
  }
  return out;
}

std::string limitAmountText(std::string_view text, int decimals) {
  size_t end = 0;
  while (end < text.size() && isDigit(text[end])) ++end;
  if (end < text.size() && text[end] == '.') {
    ++end;
    int taken = 0;
    while (end < text.size() && taken < decimals && isDigit(text[end])) {
      ++end;
      ++taken;
    }
  }
  return std::string(text.substr(0, end));
}

std::string fixedDecimalsText(double value, int decimals) {
  const RoundedDecimal r = roundHalfAwayFromZero(value, decimals);
  std::string text = r.negative ? "-" + r.integer : r.integer;
  if (!r.fraction.empty()) text += "." + r.fraction;
  return text;
}

}  // namespace sorvanta
