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
    } else if (isDecimalSeparator(c)) {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || points > 1) return std::nullopt;
  // from_chars reads "12." and ".5" like any decimal text but wants a digit
  // first, so a leading point gets its zero; it knows "." only.
  std::string number;
  if (isDecimalSeparator(text.front())) number.push_back('0');
  for (char c : text) number.push_back(c == ',' ? '.' : c);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || result.ptr != number.data() + number.size()) return std::nullopt;
  return value;
}

double amountOrZero(std::string_view text) { return readAmountText(text).value_or(0.0); }

std::string keepAmountCharacters(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (isDigit(c)) {
      out.push_back(c);
    } else if (isDecimalSeparator(c)) {
      out.push_back('.');
    }
  }
  return out;
}

std::string keepDecimalAmount(std::string_view text) {
  std::string out;
  bool point = false;
  for (char c : text) {
    if (isDigit(c)) {
      out.push_back(c);
    } else if (isDecimalSeparator(c) && !point) {
      point = true;
      out.push_back('.');
    }
  }
  return out;
}

std::string limitAmountText(std::string_view text, int decimals) {
  std::string out;
  size_t at = 0;
  while (at < text.size() && isDigit(text[at])) out.push_back(text[at++]);
  if (at < text.size() && isDecimalSeparator(text[at])) {
    ++at;
    out.push_back('.');
    int taken = 0;
    while (at < text.size() && taken < decimals && isDigit(text[at])) {
      out.push_back(text[at++]);
      ++taken;
    }
  }
  return out;
}

std::string keepQuantityText(std::string_view text, bool decimal) {
  std::string kept;
  if (decimal) {
    kept = keepDecimalAmount(text);
  } else {
    for (char c : text) {
      if (isDigit(c)) kept.push_back(c);
    }
  }
  if (kept.size() > kMaxQuantityLength) kept.resize(kMaxQuantityLength);
  return kept;
}

std::string fixedDecimalsText(double value, int decimals) {
  const RoundedDecimal r = roundHalfAwayFromZero(value, decimals);
  std::string text = r.negative ? "-" + r.integer : r.integer;
  if (!r.fraction.empty()) text += "." + r.fraction;
  return text;
}

}  // namespace sorvanta
