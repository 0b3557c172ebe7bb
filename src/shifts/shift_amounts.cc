#include "shifts/shift_amounts.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace sorvanta {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string keepAmountCharacters(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (isDigit(c) || c == '.') kept.push_back(c);
  return kept;
}

std::optional<double> parseAmount(std::string_view text) {
  int points = 0;
  int digits = 0;
  for (char c : text) {
    if (c == '.') {
      ++points;
    } else if (isDigit(c)) {
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  if (points > 1 || digits == 0) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

double lenientAmount(std::string_view text) { return parseAmount(text).value_or(0.0); }

CashAmountCheck checkCashAmount(std::string_view text) {
  if (text.empty()) return CashAmountCheck::required;
  const std::optional<double> amount = parseAmount(text);
  return amount && *amount > 0.0 ? CashAmountCheck::ok : CashAmountCheck::invalid;
}

}  // namespace sorvanta
