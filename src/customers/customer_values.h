// CustomerValues: what the customer editor hands to a save. The name is
// trimmed; every other text is trimmed and none when nothing is left, so a
// stored customer never holds an empty text.
#ifndef SORVANTA_CUSTOMERS_CUSTOMER_VALUES_H_
#define SORVANTA_CUSTOMERS_CUSTOMER_VALUES_H_

#include <QString>

#include <optional>
#include <string>

namespace sorvanta {

struct CustomerValues {
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> city;
  std::optional<std::string> notes;
};

// `text` trimmed, or none when only blanks are left.
inline std::optional<std::string> trimmedOrNone(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed.toStdString();
}

// A stored text for a field of the editor: empty when there is none.
inline QString textOf(const std::optional<std::string>& value) {
  return value ? QString::fromStdString(*value) : QString();
}

}  // namespace sorvanta

#endif  // SORVANTA_CUSTOMERS_CUSTOMER_VALUES_H_
