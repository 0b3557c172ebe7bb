// CRC-32: the standard check value, continuation from a start value, and
// agreement with the plain byte-at-a-time walk at every length and alignment
// (short ones through the tables, long ones folded by carry-less multiply).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "store/crc32.h"

namespace vorn {
namespace {

uint32_t bytewise(const uint8_t* data, size_t length, uint32_t start) {
  uint32_t crc = start ^ 0xFFFFFFFFu;
  for (size_t i = 0; i < length; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

TEST(Crc32Test, MatchesTheBytewiseWalk) {
  const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(crc32(check, 9), 0xCBF43926u);
  // Continuing from the CRC of a prefix gives the CRC of the whole.
  EXPECT_EQ(crc32(check + 4, 5, crc32(check, 4)), 0xCBF43926u);
  std::mt19937 rng(5);
  // Long runs go through the folding path where the processor has one.
  std::vector<uint8_t> bytes(5000);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t length = 0; length + offset <= bytes.size(); length += 1 + length / 16) {
      const uint32_t start = static_cast<uint32_t>(rng());
      ASSERT_EQ(crc32(bytes.data() + offset, length, start), bytewise(bytes.data() + offset, length, start))
          << "offset " << offset << " length " << length;
    }
  }
}

}  // namespace
}  // namespace vorn
