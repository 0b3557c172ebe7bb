#include "store/crc32.h"

#include <array>

namespace vorn {
namespace {

using Table = std::array<uint32_t, 256>;

// kTables[0] is the classic byte-at-a-time table; kTables[k] advances a
// byte through k more zero bytes, so that eight bytes are folded in at once
// ("slicing by 8"). The result equals that of the byte-at-a-time walk.
constexpr std::array<Table, 8> makeTables() {
  std::array<Table, 8> tables{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (size_t k = 1; k < 8; ++k) {
    for (size_t i = 0; i < 256; ++i) {
      tables[k][i] = (tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF];
    }
  }
  return tables;
}

constexpr std::array<Table, 8> kTables = makeTables();

inline uint32_t loadLittleEndian(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t start) {
  const auto& t = kTables;
  uint32_t crc = start ^ 0xFFFFFFFFu;
  for (; length >= 8; data += 8, length -= 8) {
    const uint32_t lo = crc ^ loadLittleEndian(data);
    const uint32_t hi = loadLittleEndian(data + 4);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; length > 0; ++data, --length) crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace vorn
