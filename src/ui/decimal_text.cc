#include "ui/decimal_text.h"

#include <charconv>
#include <cmath>

namespace sorvanta {

RoundedDecimal roundHalfAwayFromZero(double value, int decimals) {
  RoundedDecimal out;
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(value)) value = 0;

  // Shortest fixed-point text that reads back as the same double; 350
  // characters hold every double in fixed notation.
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::fixed);
  std::string text(buf, res.ptr);
  const size_t point = text.find('.');
  std::string integer = text.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);

  const bool roundUp = fraction.size() > static_cast<size_t>(decimals) &&
                       fraction[decimals] >= '5';
  fraction.resize(decimals, '0');

  // Digits of integer and fraction together, plus one at the last place.
  std::string digits = integer + fraction;
  if (roundUp) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
    }
  }
  out.integer = digits.substr(0, digits.size() - decimals);
  out.fraction = digits.substr(digits.size() - decimals);
  const size_t firstNonZero = out.integer.find_first_not_of('0');
  out.integer = firstNonZero == std::string::npos ? "0" : out.integer.substr(firstNonZero);

  const bool zero = out.integer == "0" &&
                    out.fraction.find_first_not_of('0') == std::string::npos;
  out.negative = value < 0 && !zero;
  return out;
}

std::string groupThousands(const std::string& integerDigits) {
  std::string out;
  const size_t n = integerDigits.size();
  out.reserve(n + n / 3);
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(integerDigits[i]);
  }
  return out;
}

}  // namespace sorvanta
