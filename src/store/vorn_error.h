// VornError: every failure that the box store detects itself. what() is the
// message; toString() is "VornError: " followed by the message.
#ifndef SORVANTA_STORE_VORN_ERROR_H_
#define SORVANTA_STORE_VORN_ERROR_H_

#include <stdexcept>
#include <string>

namespace vorn {

class VornError : public std::runtime_error {
 public:
  explicit VornError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
  std::string toString() const { return "VornError: " + message(); }
};

}  // namespace vorn

#endif  // SORVANTA_STORE_VORN_ERROR_H_
