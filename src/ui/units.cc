#include "ui/units.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ui/money.h"
#include "ui/trim_blanks.h"

namespace sorvanta {
namespace {

using Wide = __int128;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t clampToInt64(Wide v) {
  if (v > kMax) return kMax;
  if (v < kMin) return kMin;
  return static_cast<int64_t>(v);
}

// The sign of a saturated result whose magnitude overflowed.
int64_t saturated(bool negative) { return negative ? kMin : kMax; }

}  // namespace

int unitScale(std::optional<UnitDisplay> unit) { return unit ? unitScale(*unit) : 1; }

std::string_view unitSuffix(std::optional<UnitDisplay> unit) {
  return unit ? unitSymbol(*unit) : std::string_view();
}

std::string_view unitDisplayLabelKey(UnitDisplay unit) {
  constexpr std::string_view kKeys[] = {"product.unit.label_kilogram", "product.unit.label_meter",
                                        "product.unit.label_liter", "product.unit.label_unit"};
  return kKeys[enumIndex(unit)];
}

bool isFractional(const Item& item) {
  return item.soldBy == SoldBy::fraction && item.unitDisplay.has_value();
}

int64_t toBaseUnits(double amount, std::optional<UnitDisplay> unit, int64_t times) {
  if (!std::isfinite(amount) || amount == 0 || times == 0) return 0;

  // The shortest decimal form of the amount as mantissa digits M and a
  // power of ten: amount = M * 10^exponent, M below 10^17.
  char buf[64];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, std::fabs(amount), std::chars_format::scientific);
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = text.find('e');
  Wide mantissa = 0;
  int fractionDigits = 0;
  bool afterPoint = false;
  for (char c : text.substr(0, e)) {
    if (c == '.') {
      afterPoint = true;
      continue;
    }
    mantissa = mantissa * 10 + (c - '0');
    if (afterPoint) ++fractionDigits;
  }
  int exponent = 0;
  std::string_view expText = text.substr(e + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  exponent -= fractionDigits;

  const bool negative = (amount < 0) != (times < 0);
  // |times| as a wide value: the magnitude of INT64_MIN fits.
  const Wide factor = static_cast<Wide>(unitScale(unit)) *
                      (times < 0 ? -static_cast<Wide>(times) : static_cast<Wide>(times));
  Wide n = 0;
  if (__builtin_mul_overflow(mantissa, factor, &n)) return saturated(negative);

  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) {
      if (__builtin_mul_overflow(n, static_cast<Wide>(10), &n)) return saturated(negative);
    }
  } else if (exponent < -38) {
    // n is below 2^127 < 10^39: the quotient rounds to 0.
    return 0;
  } else {
    Wide divisor = 1;
    for (int i = 0; i < -exponent; ++i) divisor *= 10;
    Wide quotient = n / divisor;
    const Wide remainder = n % divisor;
    if (remainder >= divisor - remainder) ++quotient;  // halves away from zero
    n = quotient;
  }
  return clampToInt64(negative ? -n : n);
}

int64_t toBaseUnits(std::string_view text, std::optional<UnitDisplay> unit) {
  // from_chars knows "." only; with a second separator it stops short.
  std::string number(trimBlanks(text));
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  double amount = 0;
  const auto res = std::from_chars(number.data(), number.data() + number.size(), amount);
  if (res.ec != std::errc() || res.ptr != number.data() + number.size()) return 0;
  return toBaseUnits(amount, unit);
}

int64_t parseWholeQuantity(std::string_view text) {
  text = trimBlanks(text);
  int64_t value = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return 0;
  return value;
}

std::string stockText(const Item& item) {
  if (isFractional(item)) return formatQuantityText(*item.unitDisplay, item.stock);
  return std::to_string(item.stock);
}

}  // namespace sorvanta
