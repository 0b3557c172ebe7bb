// VornError: every failure that the box store detects itself. what() is the
// message; toString() is "VornError: " followed by the message.
// DiskFullError: a write refused for want of room.
#ifndef SORVANTA_STORE_VORN_ERROR_H_
#define SORVANTA_STORE_VORN_ERROR_H_

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vorn {

class VornError : public std::runtime_error {
 public:
  explicit VornError(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
  std::string toString() const { return "VornError: " + message(); }
};

// A write refused for want of room: the disk is full, the user's quota is
// used up, or a file would pass the size limit. what() is "the disk is
// full"; code() is the platform's error.
class DiskFullError : public std::system_error {
 public:
  explicit DiskFullError(std::error_code code) : std::system_error(code) {}
  const char* what() const noexcept override { return "the disk is full"; }
};

// Whether e says that there was no room (ENOSPC, EDQUOT, EFBIG).
inline bool isNoRoom(const std::system_error& e) {
  return e.code() == std::errc::no_space_on_device || e.code() == std::errc::file_too_large ||
         (e.code().category() == std::generic_category() && e.code().value() == EDQUOT);
}

}  // namespace vorn

#endif  // SORVANTA_STORE_VORN_ERROR_H_
