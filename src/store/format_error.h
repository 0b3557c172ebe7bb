// FormatError: stored bytes that do not form what they claim to be, such as
// malformed UTF-8 or a big integer whose text is not a decimal number.
// Reading fails with it; it reaches a caller only for data of a faulty
// writer, since a frame's CRC is tested before the frame is decoded.
#ifndef SORVANTA_STORE_FORMAT_ERROR_H_
#define SORVANTA_STORE_FORMAT_ERROR_H_

#include <stdexcept>
#include <string>

namespace vorn {

class FormatError : public std::runtime_error {
 public:
  explicit FormatError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vorn

#endif  // SORVANTA_STORE_FORMAT_ERROR_H_
