// Spaces and tabs cut from both ends of a typed number or amount.
#ifndef SORVANTA_UI_TRIM_BLANKS_H_
#define SORVANTA_UI_TRIM_BLANKS_H_

#include <string_view>

namespace sorvanta {

inline std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace sorvanta

#endif  // SORVANTA_UI_TRIM_BLANKS_H_
