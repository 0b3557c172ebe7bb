// RecordTypeError: a map that does not convert into a record. A record's
// fromJson throws it when a required key is absent or holds a value of the
// wrong kind, or when an enum field without a default holds no value's
// name; no partial record is made. The message names the record and the key,
// for example: Sale: "status" holds no SaleStatus name ("void").
#ifndef SORVANTA_DATA_RECORD_ERROR_H_
#define SORVANTA_DATA_RECORD_ERROR_H_

#include <stdexcept>
#include <string>

namespace sorvanta {

class RecordTypeError : public std::runtime_error {
 public:
  explicit RecordTypeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_RECORD_ERROR_H_
