// AesBoxCipher: CBC chaining and PKCS#7 padding are done here so that the
// bytes and the padding check are exactly the box format's; the AES-256
// block cipher itself is OpenSSL's (EVP, padding off).
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>

#include "store/box_cipher.h"
#include "store/crc32.h"

namespace vorn {
namespace {

constexpr size_t kBlock = 16;
constexpr size_t kChunk = size_t{1} << 30;  // EVP takes int lengths

const char kBadKey[] = "The encryption key has to be a 32 byte (256 bit) array.";
const char kBadPad[] = "Invalid or corrupted pad block";

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxFree>;

CtxPtr makeContext(const uint8_t* key, bool encrypt) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx || EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key, nullptr,
                                 encrypt ? 1 : 0, nullptr) != 1) {
    throw std::runtime_error("AES-256 is not available.");
  }
  EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
  return ctx;
}

// Runs CBC over whole blocks; the context keeps the chaining block between
// calls after the IV was set.
void cbc(EVP_CIPHER_CTX* ctx, const uint8_t* in, size_t length, uint8_t* out) {
  while (length > 0) {
    const size_t n = length < kChunk ? length : kChunk;
    int written = 0;
    if (EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(n)) != 1 ||
        static_cast<size_t>(written) != n) {
      throw std::runtime_error("AES-256-CBC failed.");
    }
    in += n, out += n, length -= n;
  }
}

void setIv(EVP_CIPHER_CTX* ctx, const uint8_t* iv) {
  // A null key keeps the expanded round keys; only the IV is reset.
  if (EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv, -1, nullptr) != 1) {
    throw std::runtime_error("AES-256-CBC failed.");
  }
  EVP_CIPHER_CTX_set_padding(ctx, 0);
}

}  // namespace

struct AesBoxCipher::Contexts {
  CtxPtr encrypt;
  CtxPtr decrypt;
};

AesBoxCipher::AesBoxCipher(const std::vector<int>& key) {
  if (key.size() != key_.size()) throw std::invalid_argument(kBadKey);
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] < 0 || key[i] > 255) throw std::invalid_argument(kBadKey);
    key_[i] = static_cast<uint8_t>(key[i]);
  }
  uint8_t digest[32];
  unsigned int digestLength = 0;
  if (EVP_Digest(key_.data(), key_.size(), digest, &digestLength, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 is not available.");
  }
  keyChecksum_ = crc32(digest, digestLength);
  contexts_ = std::make_unique<Contexts>();
  contexts_->encrypt = makeContext(key_.data(), true);
  contexts_->decrypt = makeContext(key_.data(), false);
}

AesBoxCipher::~AesBoxCipher() { OPENSSL_cleanse(key_.data(), key_.size()); }

size_t AesBoxCipher::encrypt(std::span<const uint8_t> plain, std::span<uint8_t> out) const {
  uint8_t iv[kBlock];
  if (RAND_bytes(iv, static_cast<int>(kBlock)) != 1) {
    throw std::runtime_error("No secure random bytes available.");
  }
  return encryptWithIv(plain, std::span<const uint8_t, kBlock>(iv), out);
}

size_t AesBoxCipher::encryptWithIv(std::span<const uint8_t> plain,
                                   std::span<const uint8_t, 16> iv,
                                   std::span<uint8_t> out) const {
  const size_t n = plain.size();
  const size_t full = n / kBlock * kBlock;
  const size_t total = kBlock + full + kBlock;
  if (out.size() < total) throw std::length_error("Cipher output buffer too small.");

  std::memcpy(out.data(), iv.data(), kBlock);
  EVP_CIPHER_CTX* ctx = contexts_->encrypt.get();
  setIv(ctx, iv.data());
  cbc(ctx, plain.data(), full, out.data() + kBlock);

  // The last block is always present: the rest of the bytes, then PKCS#7.
  uint8_t last[kBlock];
  const size_t rest = n - full;
  if (rest > 0) std::memcpy(last, plain.data() + full, rest);
  std::memset(last + rest, static_cast<int>(kBlock - rest), kBlock - rest);
  cbc(ctx, last, kBlock, out.data() + kBlock + full);
  return total;
}

size_t AesBoxCipher::decrypt(std::span<const uint8_t> input, std::span<uint8_t> out) const {
  const size_t m = input.size();
  if (m < 2 * kBlock || m % kBlock != 0) throw std::invalid_argument(kBadPad);
  const size_t blocks = m - kBlock;
  if (out.size() < blocks) throw std::length_error("Cipher output buffer too small.");

  EVP_CIPHER_CTX* ctx = contexts_->decrypt.get();
  setIv(ctx, input.data());
  cbc(ctx, input.data() + kBlock, blocks, out.data());

  // PKCS#7: a pad byte of 1 to 16, repeated that many times.
  const uint8_t p = out[blocks - 1];
  if (p == 0 || p > kBlock) throw std::invalid_argument(kBadPad);
  for (size_t i = blocks - p; i < blocks; ++i) {
    if (out[i] != p) throw std::invalid_argument(kBadPad);
  }
  return blocks - p;
}

}  // namespace vorn
