// RecordTypeError: why a stored or received map could not become a record.
// Conversion is all or nothing: a record is only ever made from a map whose
// fields all fit, so a damaged or foreign record never reaches the pages
// half-filled. The message says which record type and which key refused,
// so a log line points at the offending field.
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
