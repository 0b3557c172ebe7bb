// A box key: an integer (0 to 4294967295 in a file) or a text whose UTF-8
// form is at most 255 bytes. The limits are checked where a key is written
// (see ByteWriter::encodeKey); in memory a key holds any int64 or text.
#ifndef SORVANTA_STORE_BOX_KEY_H_
#define SORVANTA_STORE_BOX_KEY_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vorn {

class BoxKey {
 public:
  BoxKey() : v_(int64_t{0}) {}
  BoxKey(int v) : v_(int64_t{v}) {}
  BoxKey(int64_t v) : v_(v) {}
  BoxKey(uint32_t v) : v_(int64_t{v}) {}
  BoxKey(const char* v) : v_(std::string(v)) {}
  BoxKey(std::string v) : v_(std::move(v)) {}
  BoxKey(std::string_view v) : v_(std::string(v)) {}

  bool isInt() const { return v_.index() == 0; }
  bool isString() const { return v_.index() == 1; }
  int64_t asInt() const { return std::get<int64_t>(v_); }
  const std::string& asString() const { return std::get<std::string>(v_); }

  friend bool operator==(const BoxKey&, const BoxKey&) = default;

 private:
  std::variant<int64_t, std::string> v_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BOX_KEY_H_
