#include "lan/lan_key.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace sorvanta {

std::string generateLanKey() {
  unsigned char bytes[kLanKeyBytes];
  if (RAND_bytes(bytes, kLanKeyBytes) != 1)
    throw std::runtime_error("LanKey: the secure random source failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  key.reserve(2 * kLanKeyBytes);
  for (unsigned char b : bytes) {
    key += kHex[b >> 4];
    key += kHex[b & 0x0f];
  }
  OPENSSL_cleanse(bytes, sizeof bytes);
  return key;
}

bool lanKeysEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string redactLanKey(std::string text, std::string_view key) {
  if (key.empty()) return text;
  size_t pos = 0;
  while ((pos = text.find(key, pos)) != std::string::npos) {
    text.replace(pos, key.size(), "***");
    pos += 3;
  }
  return text;
}

}  // namespace sorvanta
