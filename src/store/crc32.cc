#include "store/crc32.h"

#include <array>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The running register (no inversion) over length bytes, eight at a time.
uint32_t crcTables(uint32_t crc, const uint8_t* data, size_t length) {
  const auto& t = kTables;
  for (; length >= 8; data += 8, length -= 8) {
    const uint32_t lo = crc ^ loadLittleEndian(data);
    const uint32_t hi = loadLittleEndian(data + 4);
    crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
          t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
  }
  for (; length > 0; ++data, --length) crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)

// Folding with carry-less multiplication (PCLMULQDQ), 64 bytes a step: the
// register is folded forward over the data by multiplying with constants
// x^k mod P for the reflected polynomial, then reduced to 32 bits (Barrett).
// Precondition: length >= 64 and a multiple of 16.
#define SORVANTA_CLMUL __attribute__((target("pclmul,sse4.1")))

SORVANTA_CLMUL inline __m128i load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x times the two halves of k, folded onto next.
SORVANTA_CLMUL inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

SORVANTA_CLMUL uint32_t crcClmul(uint32_t crc, const uint8_t* p, size_t length) {
  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  length -= 64;
  // x^(4*128+32) and x^(4*128-32) mod P, reflected.
  __m128i k = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  for (; length >= 64; p += 64, length -= 64) {
    x1 = fold(x1, k, load(p));
    x2 = fold(x2, k, load(p + 16));
    x3 = fold(x3, k, load(p + 32));
    x4 = fold(x4, k, load(p + 48));
  }
  // x^(128+32) and x^(128-32) mod P: four lanes into one, then the rest.
  k = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  x1 = fold(x1, k, x2);
  x1 = fold(x1, k, x3);
  x1 = fold(x1, k, x4);
  for (; length >= 16; p += 16, length -= 16) x1 = fold(x1, k, load(p));
  // 128 bits to 64, then to 32 plus 32 zero bits.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(k, x1, 0x01));
  const __m128i mask32 = _mm_set_epi32(0, 0, 0, -1);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), k5, 0x00));
  // Barrett reduction with the reflected polynomial and its quotient.
  const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, mask32), poly, 0x10);
  t = _mm_clmulepi64_si128(_mm_and_si128(t, mask32), poly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(t, x1), 1));
}

bool hasClmul() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}

#endif

}  // namespace

uint32_t crc32(const uint8_t* data, size_t length, uint32_t start) {
  uint32_t crc = start ^ 0xFFFFFFFFu;
#if defined(__x86_64__)
  if (length >= 64 && hasClmul()) {
    const size_t folded = length & ~size_t{15};
    crc = crcClmul(crc, data, folded);
    data += folded;
    length -= folded;
  }
#endif
  return crcTables(crc, data, length) ^ 0xFFFFFFFFu;
}

}  // namespace vorn
