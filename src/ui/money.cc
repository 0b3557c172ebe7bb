#include "ui/money.h"

#include <charconv>
#include <cmath>
#include <initializer_list>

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

namespace {

bool isOneOf(std::string_view code, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes) {
    if (code == c) return true;
  }
  return false;
}

}  // namespace

double roundToDecimals(double value, int decimals) {
  const RoundedDecimal r = roundHalfAwayFromZero(value, decimals);
  std::string text = r.negative ? "-" : "";
  text += r.integer;
  if (!r.fraction.empty()) text += "." + r.fraction;
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return out == 0 ? 0.0 : out;
}

int currencyDecimalsFor(std::string_view code) {
  if (isOneOf(code, {"JPY", "KRW", "VND", "BIF", "CLP", "DJF", "GNF", "ISK", "KMF",
                     "MGA", "PYG", "RWF", "UGX", "VUV", "XAF", "XOF", "XPF", "MZN",
                     "AOA", "SLL", "GHS"})) {
    return 0;
  }
  if (isOneOf(code, {"KWD", "BHD", "OMR", "JOD", "LYD", "IQD", "TND"})) return 3;
  return 2;
}

double roundToCurrency(double amount, std::string_view currencyCode) {
  return roundToDecimals(amount, currencyDecimalsFor(currencyCode));
}

bool isSymbolAfterAmountFor(std::string_view code) {
  return isOneOf(code, {"MZN", "AOA", "STN", "CVE", "MRU", "MAD", "TND", "DZD", "RON",
                        "RSD", "SEK", "NOK", "DKK", "CZK"});
}

std::string formatMoneyText(double amount, std::string_view currencyCode,
                            std::string_view currencySymbol) {
  const int decimals = currencyDecimalsFor(currencyCode);
  const RoundedDecimal r = roundHalfAwayFromZero(amount, decimals);
  std::string digits = groupThousands(r.integer);
  if (decimals > 0) digits += "." + r.fraction;
  const std::string sign = r.negative ? "-" : "";
  if (currencySymbol.empty()) return sign + digits;
  if (isSymbolAfterAmountFor(currencyCode)) {
    return sign + digits + " " + std::string(currencySymbol);
  }
  return sign + std::string(currencySymbol) + digits;
}

std::string trimDecimals3Text(double value) {
  const RoundedDecimal r = roundHalfAwayFromZero(value, 3);
  std::string fraction = r.fraction;
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = r.integer;
  if (!fraction.empty()) text += "." + fraction;
  return r.negative ? "-" + text : text;
}

std::string formatQuantityText(UnitDisplay unit, int64_t storedQuantity) {
  const double shown = static_cast<double>(storedQuantity) /
                       static_cast<double>(unitScale(unit));
  return trimDecimals3Text(shown) + " " + std::string(unitSymbol(unit));
}

}  // namespace sorvanta
