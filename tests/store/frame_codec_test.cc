// Frames, keys, CRC-32 and the writer's buffer.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/crc32.h"
#include "store/type_adapters.h"
#include "store/vorn_error.h"
#include "store/hex_bytes.h"

namespace vorn {
namespace {

using test::hex;
using test::toHex;

const AdapterRegistry kFrameRegistry = AdapterRegistry::withBuiltIns();

Bytes encodeFrame(const Frame& frame) {
  ByteWriter w(kFrameRegistry);
  w.encodeFrame(frame, nullptr);
  return w.toBytes();
}

std::optional<Frame> decodeFrame(const Bytes& bytes, int64_t offset = 0) {
  ByteReader r(bytes.data(), bytes.size(), kFrameRegistry);
  return r.decodeFrame(nullptr, offset);
}

TEST(Crc32Test, StandardCheckValueAndContinuation) {
  const std::string s = "123456789";
  const auto* p = reinterpret_cast<const uint8_t*>(s.data());
  EXPECT_EQ(crc32(p, s.size()), 0xCBF43926u);
  // A non-zero start continues a running CRC.
  EXPECT_EQ(crc32(p + 4, 5, crc32(p, 4)), 0xCBF43926u);
  EXPECT_EQ(crc32(nullptr, 0), 0u);
}

TEST(FrameCodecTest, KnownFrameBytes) {
  struct Case {
    Frame frame;
    const char* bytes;
  } cases[] = {
      {Frame::deletion(5), "0D 00 00 00 00 05 00 00 00 CB 03 98 20"},
      {Frame::live("a", Value()), "0C 00 00 00 01 01 61 00 92 9D 15 F7"},
  };
  for (const auto& c : cases) {
    ByteWriter w(kFrameRegistry);
    const uint32_t length = w.encodeFrame(c.frame, nullptr);
    EXPECT_EQ(toHex(w.toBytes()), c.bytes);
    EXPECT_EQ(length, w.size());

    auto frame = decodeFrame(hex(c.bytes), 77);
    ASSERT_TRUE(frame);
    Frame expected = c.frame;
    expected.length = length;
    EXPECT_EQ(*frame, expected);
    EXPECT_EQ(frame->offset, 77);
  }
}

TEST(FrameCodecTest, ReadsConsecutiveFramesAndStopsAtTheEnd) {
  ByteWriter w(kFrameRegistry);
  w.encodeFrame(Frame::live(1, "x"), nullptr);
  w.encodeFrame(Frame::deletion("k"), nullptr);
  const Bytes bytes = w.toBytes();
  ByteReader r(bytes.data(), bytes.size(), kFrameRegistry);
  auto first = r.decodeFrame(nullptr, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->value, Value("x"));
  auto second = r.decodeFrame(nullptr, static_cast<int64_t>(r.position()));
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->deleted);
  EXPECT_EQ(second->key, BoxKey("k"));
  EXPECT_EQ(r.remainingBytes(), 0u);
  EXPECT_FALSE(r.decodeFrame(nullptr, 0));
}

TEST(FrameCodecTest, MissingShortOrDamagedFramesDecodeToNothing) {
  const Bytes good = encodeFrame(Frame::live("key", Map{{"a", 1}}));
  std::vector<Bytes> bad = {
      hex("0D 00 00"),                           // 3 bytes
      hex("07 00 00 00 00 00 00 00 00 00 00"),   // length below 8
      Bytes(good.begin(), good.end() - 1),       // cut short
  };
  Bytes longer = good;
  longer[0] += 1;  // length beyond what is left
  bad.push_back(longer);
  for (size_t bit = 0; bit < (good.size() - 4) * 8; ++bit) {
    Bytes flipped = good;
    flipped[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    bad.push_back(flipped);
  }
  for (const Bytes& bytes : bad) {
    ByteReader r(bytes.data(), bytes.size(), kFrameRegistry);
    EXPECT_FALSE(r.decodeFrame(nullptr, 0)) << toHex(bytes);
    EXPECT_EQ(r.position(), 0u);
  }
}

// A frame whose CRC matches but whose content a faulty writer produced.
Bytes frameWithCrc(Bytes body) {
  Bytes frame = hex("00 00 00 00");
  frame.insert(frame.end(), body.begin(), body.end());
  frame[0] = static_cast<uint8_t>(frame.size() + 4);
  const uint32_t crc = crc32(frame.data(), frame.size());
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return frame;
}

TEST(FrameCodecTest, FaultyContentUnderAGoodCrcFails) {
  try {
    decodeFrame(frameWithCrc(hex("02 05 00 00 00")));
    FAIL();
  } catch (const VornError& e) {
    EXPECT_STREQ(e.what(), "Unsupported key type. Frame might be corrupted.");
    EXPECT_EQ(e.toString(), "VornError: Unsupported key type. Frame might be corrupted.");
  }
  // A string key whose count runs past the key and value field.
  EXPECT_THROW(decodeFrame(frameWithCrc(hex("01 09 61"))), std::out_of_range);
  // Value bytes the value did not use are skipped.
  auto frame = decodeFrame(frameWithCrc(hex("00 01 00 00 00 00 FF FF")));
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->value.isNull());
  EXPECT_FALSE(frame->deleted);
}

TEST(FrameCodecTest, KeyLimitsRoundTrip) {
  const BoxKey keys[] = {BoxKey(0), BoxKey(int64_t{4294967295}), BoxKey(""),
                         BoxKey(std::string(255, 'k')), BoxKey("\xC3\xA9")};
  for (const BoxKey& key : keys) {
    auto frame = decodeFrame(encodeFrame(Frame::live(key, 1)));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->key, key);
  }
}

TEST(FrameCodecTest, WriterRefusesKeysTheFormatCannotHold) {
  struct Case {
    BoxKey key;
    const char* message;
  } cases[] = {
      {BoxKey(std::string(256, 'k')),
       "Cannot write string key: its UTF-8 form is longer than 255 bytes."},
      {BoxKey(int64_t{4294967296}),
       "Cannot write integer key 4294967296: integer keys must lie in 0 to 4294967295."},
      {BoxKey(-1), "Cannot write integer key -1: integer keys must lie in 0 to 4294967295."},
      {BoxKey("\xC3"), "Cannot write text that is not valid UTF-8."},
  };
  for (const auto& c : cases) {
    ByteWriter w(kFrameRegistry);
    w.encodeFrame(Frame::deletion(1), nullptr);
    const Bytes before = w.toBytes();
    try {
      w.encodeFrame(Frame::live(c.key, 1), nullptr);
      ADD_FAILURE() << c.message;
    } catch (const VornError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // Nothing of the refused frame stays behind.
    EXPECT_EQ(w.toBytes(), before);
  }
}

TEST(FrameCodecTest, MalformedUtf8KeyFailsToRead) {
  EXPECT_THROW(decodeFrame(frameWithCrc(hex("01 01 FF"))), std::runtime_error);
}

TEST(ByteWriterTest, BufferGrowsToPowersOfTwo) {
  ByteWriter w(kFrameRegistry);
  const Bytes chunk(7000, 0xAB);
  EXPECT_EQ(w.capacity(), 4096u);
  struct Step {
    size_t write;
    size_t capacity;
  } steps[] = {
      {3000, 4096},   // fits
      {1000, 4096},   // offset 4000
      {200, 16384},   // twice 4200, rounded up
      {5800, 16384},  // offset 10000
      {7000, 65536},  // twice 17000, rounded up
  };
  for (const auto& s : steps) {
    w.writeBytes(chunk.data(), s.write);
    EXPECT_EQ(w.capacity(), s.capacity) << "after " << w.size();
  }
  EXPECT_EQ(w.size(), 17000u);
  w.reset();
  EXPECT_EQ(w.size(), 0u);
  EXPECT_EQ(w.capacity(), 65536u);
}

TEST(ByteReaderTest, ReadLimitAndRangeErrors) {
  const Bytes bytes = hex("01 02 03 04 05 06");
  ByteReader r(bytes.data(), bytes.size(), kFrameRegistry);
  r.setReadLimit(2);
  EXPECT_EQ(r.remainingBytes(), 2u);
  EXPECT_EQ(r.readByte(), 1);
  try {
    r.readUint32();
    FAIL();
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "Not enough bytes available.");
  }
  EXPECT_THROW(r.setReadLimit(2), std::out_of_range);
  r.clearReadLimit();
  EXPECT_EQ(r.readUint32(), 0x05040302u);
  EXPECT_THROW(r.readDouble(), std::out_of_range);
  EXPECT_THROW(r.readBytes(2), std::out_of_range);
  EXPECT_EQ(r.readBytes(1), hex("06"));
}

}  // namespace
}  // namespace vorn
