// BoxCipher: what the frame codec needs to encipher the value field of
// every live frame of a box and to mix the key into every frame's CRC.
// AesBoxCipher is the one implementation: AES-256-CBC with a fresh random
// IV per value and PKCS#7 padding. The enciphered field is the 16-byte IV
// followed by the cipher blocks, so n plain bytes take 16 + 16 * (n / 16 + 1).
#ifndef SORVANTA_STORE_BOX_CIPHER_H_
#define SORVANTA_STORE_BOX_CIPHER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vorn {

class BoxCipher {
 public:
  virtual ~BoxCipher() = default;

  // The start value of every frame CRC of the box.
  virtual uint32_t keyChecksum() const = 0;

  // Room the frame writer reserves for the enciphered form of plainSize
  // bytes: plainSize + 32, which always suffices.
  virtual size_t cipherTextBound(size_t plainSize) const { return plainSize + 32; }

  // Enciphers plain into out and returns the number of bytes written.
  // Precondition: out.size() >= cipherTextBound(plain.size()) (checked;
  // std::length_error otherwise).
  virtual size_t encrypt(std::span<const uint8_t> plain, std::span<uint8_t> out) const = 0;

  // Deciphers an enciphered field into out and returns the number of plain
  // bytes. Precondition: out.size() >= input.size() (checked). A field that
  // is not IV plus whole blocks, or whose padding is wrong, fails with
  // std::invalid_argument "Invalid or corrupted pad block".
  virtual size_t decrypt(std::span<const uint8_t> input, std::span<uint8_t> out) const = 0;
};

// Keeps its expanded round keys in OpenSSL contexts that each call reuses:
// use one cipher from one thread at a time (the box store runs on one).
class AesBoxCipher : public BoxCipher {
 public:
  // key must hold exactly 32 items, each 0 to 255; otherwise
  // std::invalid_argument "The encryption key has to be a 32 byte (256 bit)
  // array.". The key is copied.
  explicit AesBoxCipher(const std::vector<int>& key);
  ~AesBoxCipher() override;

  AesBoxCipher(const AesBoxCipher&) = delete;
  AesBoxCipher& operator=(const AesBoxCipher&) = delete;

  // CRC-32 of the SHA-256 digest of the key.
  uint32_t keyChecksum() const override { return keyChecksum_; }
  size_t encrypt(std::span<const uint8_t> plain, std::span<uint8_t> out) const override;
  size_t decrypt(std::span<const uint8_t> input, std::span<uint8_t> out) const override;

  // encrypt() with a given IV instead of a fresh random one. Only for
  // known-answer checks: a stored value must never reuse an IV.
  size_t encryptWithIv(std::span<const uint8_t> plain, std::span<const uint8_t, 16> iv,
                       std::span<uint8_t> out) const;

 private:
  struct Contexts;  // the expanded round keys, made once per direction

  std::array<uint8_t, 32> key_{};
  uint32_t keyChecksum_ = 0;
  std::unique_ptr<Contexts> contexts_;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_BOX_CIPHER_H_
