// Byte vectors written as hexadecimal text, for the codec tests.
#ifndef SORVANTA_TESTS_STORE_HEX_BYTES_H_
#define SORVANTA_TESTS_STORE_HEX_BYTES_H_

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/value.h"

namespace vorn::test {

// "0D 00 0a" -> {0x0D, 0x00, 0x0A}; blanks are ignored.
inline Bytes hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    if (c == ' ') continue;
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else throw std::invalid_argument("bad hex");
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high << 4 | v));
      high = -1;
    }
  }
  if (high >= 0) throw std::invalid_argument("odd hex");
  return out;
}

inline std::string toHex(const Bytes& bytes) {
  std::string out;
  char buf[4];
  for (uint8_t b : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", b);
    out += buf;
  }
  return out;
}

}  // namespace vorn::test

#endif  // SORVANTA_TESTS_STORE_HEX_BYTES_H_
