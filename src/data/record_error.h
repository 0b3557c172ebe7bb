// RecordTypeError: a map that does not convert into a record. A record's
// fromJson throws it when a required key is absent or holds a value of the
// wrong kind, or when an enum field without a default holds no value's
// name; no partial record is made. The message names the record and the key,
// for example: Sale: "status" holds no SaleStatus name ("void").
#ifndef SORVANTA_DATA_RECORD_ERROR_H_
#define SORVANTA_DATA_RECORD_ERROR_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sorvanta {

class RecordTypeError : public std::runtime_error {
 public:
  explicit RecordTypeError(const std::string& message) : std::runtime_error(message) {}

  // A required key that is missing (found: none) or that holds something
  // else than `expected` (found: what it holds, "a text", "none", ...).
  static RecordTypeError wrongKind(std::string_view record, std::string_view key,
                                   std::string_view expected, const std::optional<std::string>& found) {
    std::string message = std::string(record) + ": \"" + std::string(key) + "\" ";
    message += found ? "must be " + std::string(expected) + ", found " + *found : "is missing";
    return RecordTypeError(message);
  }
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_RECORD_ERROR_H_
