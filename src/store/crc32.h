// CRC-32 as every box frame carries it: the common reflected CRC-32
// (polynomial 0xEDB88320). With start = 0 it is the standard CRC-32; with a
// non-zero start it continues a running CRC-32 whose value so far is start,
// which is how a box's cipher key checksum is mixed into its frames.
#ifndef SORVANTA_STORE_CRC32_H_
#define SORVANTA_STORE_CRC32_H_

#include <cstddef>
#include <cstdint>

namespace vorn {

// CRC-32 of length bytes at data. data may be null when length is 0.
uint32_t crc32(const uint8_t* data, size_t length, uint32_t start = 0);

}  // namespace vorn

#endif  // SORVANTA_STORE_CRC32_H_
