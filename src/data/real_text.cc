#include "data/real_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace sorvanta {

std::string formatReal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  char buf[64];
  double magnitude = std::fabs(value);
  if (magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e21)) {
    auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed).ptr;
    std::string out(buf, end);
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
  }
  auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  std::string_view text(buf, end - buf);
  size_t e = text.find('e');
  std::string out(text.substr(0, e));
  if (out.find('.') == std::string::npos) out += ".0";
  out += 'e';
  std::string_view exponent = text.substr(e + 1);  // sign, then at least two digits
  out += exponent[0];
  size_t firstDigit = exponent.find_first_not_of('0', 1);
  out += exponent.substr(firstDigit == std::string_view::npos ? exponent.size() - 1 : firstDigit);
  return out;
}

}  // namespace sorvanta
