// The value cipher: AES-256-CBC known answers, sizes, padding, and frames
// under a cipher.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <stdexcept>

#include "store/box_cipher.h"
#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"
#include "store/hex_bytes.h"

namespace vorn {
namespace {

using test::hex;
using test::toHex;

const AdapterRegistry kCipherRegistry = AdapterRegistry::withBuiltIns();

std::vector<int> keyOf(const Bytes& bytes) { return std::vector<int>(bytes.begin(), bytes.end()); }

std::vector<int> sequentialKey(int first) {
  std::vector<int> key;
  for (int i = 0; i < 32; ++i) key.push_back((first + i) & 0xFF);
  return key;
}

// NIST SP 800-38A, F.2.5 CBC-AES256.Encrypt.
const Bytes kNistKey = hex("603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4");
const Bytes kNistIv = hex("000102030405060708090A0B0C0D0E0F");
const Bytes kNistPlain = hex(
    "6BC1BEE22E409F96E93D7E117393172A AE2D8A571E03AC9C9EB76FAC45AF8E51"
    "30C81C46A35CE411E5FBC1191A0A52EF F69F2445DF4F9B17AD2B417BE66C3710");
const Bytes kNistCipher = hex(
    "F58C4C04D6E5F1BA779EABFB5F7BFBD6 9CFC4E967EDB808D679F777BC6702C7D"
    "39F23369A9D9BACFA530E26304231461 B2EB05E2C39BE9FCDA6C19078C6A9D1B");

Bytes encryptWithIv(const AesBoxCipher& cipher, const Bytes& plain, const Bytes& iv) {
  Bytes out(cipher.cipherTextBound(plain.size()));
  const size_t n = cipher.encryptWithIv(plain, std::span<const uint8_t, 16>(iv.data(), 16), out);
  out.resize(n);
  return out;
}

TEST(AesBoxCipherTest, NistKnownAnswers) {
  const AesBoxCipher cipher(keyOf(kNistKey));
  // Every prefix of whole blocks: the IV, then NIST's cipher blocks, then
  // one block of PKCS#7 padding.
  for (size_t blocks = 1; blocks <= 4; ++blocks) {
    const Bytes plain(kNistPlain.begin(), kNistPlain.begin() + 16 * blocks);
    const Bytes sealed = encryptWithIv(cipher, plain, kNistIv);
    ASSERT_EQ(sealed.size(), 16 + 16 * blocks + 16);
    EXPECT_EQ(Bytes(sealed.begin(), sealed.begin() + 16), kNistIv);
    EXPECT_EQ(Bytes(sealed.begin() + 16, sealed.begin() + 16 + 16 * blocks),
              Bytes(kNistCipher.begin(), kNistCipher.begin() + 16 * blocks));
    Bytes plainAgain(sealed.size());
    plainAgain.resize(cipher.decrypt(sealed, plainAgain));
    EXPECT_EQ(plainAgain, plain);
  }
}

// The same bytes as a conforming AES-256-CBC with PKCS#7 padding.
TEST(AesBoxCipherTest, MatchesStandardPaddedCbc) {
  const AesBoxCipher cipher(keyOf(kNistKey));
  for (size_t n : {0, 1, 15, 16, 17, 100}) {
    const Bytes plain(kNistPlain.begin(), kNistPlain.begin() + std::min<size_t>(n, 64));
    Bytes input = plain;
    input.resize(n, 0x5A);
    const Bytes ours = encryptWithIv(cipher, input, kNistIv);

    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ASSERT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, kNistKey.data(), kNistIv.data()), 1);
    Bytes theirs(n + 32);
    int a = 0, b = 0;
    EVP_EncryptUpdate(ctx, theirs.data(), &a, input.data(), static_cast<int>(n));
    EVP_EncryptFinal_ex(ctx, theirs.data() + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    theirs.resize(a + b);

    EXPECT_EQ(Bytes(ours.begin() + 16, ours.end()), theirs) << n;
  }
}

TEST(AesBoxCipherTest, RefusesBadKeys) {
  std::vector<std::vector<int>> bad = {sequentialKey(0), sequentialKey(0), sequentialKey(0),
                                       sequentialKey(0)};
  bad[0].pop_back();      // 31 items
  bad[1].push_back(0);    // 33 items
  bad[2][5] = 256;
  bad[3][31] = -1;
  for (const auto& key : bad) {
    try {
      AesBoxCipher cipher(key);
      ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "The encryption key has to be a 32 byte (256 bit) array.");
    }
  }
}

TEST(AesBoxCipherTest, SizesAndFreshIvs) {
  const AesBoxCipher cipher(sequentialKey(1));
  struct Case {
    size_t plain, sealed;
  } cases[] = {{0, 32}, {1, 32}, {15, 32}, {16, 48}, {31, 48}, {32, 64}};
  for (const auto& c : cases) {
    const Bytes plain(c.plain, 0x42);
    Bytes a(cipher.cipherTextBound(c.plain)), b(cipher.cipherTextBound(c.plain));
    ASSERT_EQ(cipher.encrypt(plain, a), c.sealed);
    ASSERT_EQ(cipher.encrypt(plain, b), c.sealed);
    a.resize(c.sealed);
    b.resize(c.sealed);
    EXPECT_NE(a, b);  // a fresh IV each time
    for (Bytes* sealed : {&a, &b}) {
      Bytes out(sealed->size());
      out.resize(cipher.decrypt(*sealed, out));
      EXPECT_EQ(out, plain);
    }
  }
}

TEST(AesBoxCipherTest, BadPaddingIsRefused) {
  const AesBoxCipher cipher(sequentialKey(2));
  // Enciphering two whole blocks and dropping the padding block leaves the
  // second plain block's tail as the padding the decrypter checks.
  const auto withTail = [](std::initializer_list<uint8_t> tail) {
    Bytes plain(32, 0x01);
    std::copy(tail.begin(), tail.end(), plain.end() - tail.size());
    return plain;
  };
  const Bytes bad[] = {withTail({17}), withTail({0}), withTail({9, 9, 3, 3}), withTail({3, 7, 3})};
  for (const Bytes& plain : bad) {
    Bytes sealed = encryptWithIv(cipher, plain, kNistIv);
    sealed.resize(48);
    Bytes out(48);
    try {
      cipher.decrypt(sealed, out);
      ADD_FAILURE() << toHex(plain);
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid or corrupted pad block");
    }
  }
  // Not IV plus whole blocks.
  Bytes out(64);
  EXPECT_THROW(cipher.decrypt(Bytes(16), out), std::invalid_argument);
  EXPECT_THROW(cipher.decrypt(Bytes(40), out), std::invalid_argument);
  // A good tail passes: 3 3 3.
  Bytes sealed = encryptWithIv(cipher, withTail({3, 3, 3}), kNistIv);
  sealed.resize(48);
  EXPECT_EQ(cipher.decrypt(sealed, out), 29u);
}

TEST(AesBoxCipherTest, KeyChecksumIsCrcOfTheKeyDigest) {
  // zlib.crc32(sha256(key)) computed independently.
  EXPECT_EQ(AesBoxCipher(std::vector<int>(32, 0)).keyChecksum(), 0xEED8E499u);
  EXPECT_EQ(AesBoxCipher(sequentialKey(1)).keyChecksum(), 0x935BF81Fu);
}

TEST(CipheredFrameTest, RoundTripsAndFailsUnderAnyOtherKey) {
  const AesBoxCipher cipher(sequentialKey(3));
  const AesBoxCipher other(sequentialKey(4));
  const Frame frames[] = {Frame::live("k", Value()),
                          Frame::live(7, Map{{"name", "Caf\xC3\xA9"}, {"n", 1.5}}),
                          Frame::deletion("gone")};
  for (const Frame& frame : frames) {
    ByteWriter w(kCipherRegistry);
    const uint32_t length = w.encodeFrame(frame, &cipher);
    const Bytes bytes = w.toBytes();
    ASSERT_EQ(length, bytes.size());
    if (!frame.deleted) {
      // length, key, 16-byte IV and one or more blocks, CRC.
      EXPECT_EQ((length - 4 - 4 - (frame.key.isInt() ? 5 : 2 + frame.key.asString().size())) % 16, 0u);
    }

    ByteReader r(bytes.data(), bytes.size(), kCipherRegistry);
    auto read = r.decodeFrame(&cipher, 0);
    ASSERT_TRUE(read);
    Frame expected = frame;
    expected.length = length;
    EXPECT_EQ(*read, expected);

    for (const BoxCipher* wrong : {static_cast<const BoxCipher*>(&other),
                                   static_cast<const BoxCipher*>(nullptr)}) {
      ByteReader again(bytes.data(), bytes.size(), kCipherRegistry);
      EXPECT_FALSE(again.decodeFrame(wrong, 0));
    }
  }
  // And a frame written without a cipher fails under one.
  ByteWriter plain(kCipherRegistry);
  plain.encodeFrame(Frame::live(1, 1), nullptr);
  const Bytes bytes = plain.toBytes();
  ByteReader r(bytes.data(), bytes.size(), kCipherRegistry);
  EXPECT_FALSE(r.decodeFrame(&cipher, 0));
}

TEST(CipheredFrameTest, NullValueEnciphersToTwoBlocks) {
  const AesBoxCipher cipher(sequentialKey(5));
  ByteWriter w(kCipherRegistry);
  // 4 length + 3 key + 32 enciphered + 4 CRC.
  EXPECT_EQ(w.encodeFrame(Frame::live("a", Value()), &cipher), 43u);
}

}  // namespace
}  // namespace vorn
