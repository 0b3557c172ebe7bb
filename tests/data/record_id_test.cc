#include "data/record_id.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <concepts>
#include <unordered_set>
#include <vector>

namespace sorvanta {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

Instant at(int64_t unixSeconds, int64_t millis = 0) {
  return Instant{seconds{unixSeconds} + milliseconds{millis}};
}

uint32_t counterOf(const RecordId& id) {
  const auto& b = id.bytes();
  return uint32_t{b[9]} << 16 | uint32_t{b[10]} << 8 | b[11];
}

TEST(RecordIdTest, BytesFollowTheInjectedClock) {
  ManualClock clock(at(0x65E72A10, 999));
  ScopedClock guard(clock);
  RecordId first = RecordId::create();
  RecordId second = RecordId::create();

  const auto& a = first.bytes();
  const auto& b = second.bytes();
  EXPECT_EQ((std::vector<uint8_t>{a[0], a[1], a[2], a[3]}),
            (std::vector<uint8_t>{0x65, 0xE7, 0x2A, 0x10}));
  // Same second: only the counter differs, by one.
  EXPECT_TRUE(std::equal(a.begin(), a.begin() + 9, b.begin()));
  EXPECT_EQ(counterOf(second), (counterOf(first) + 1) & 0xFFFFFF);

  // The process value stays for later seconds.
  clock.advance(seconds{1});
  RecordId third = RecordId::create();
  EXPECT_EQ(third.bytes()[3], 0x11);
  EXPECT_TRUE(std::equal(a.begin() + 4, a.begin() + 9, third.bytes().begin() + 4));
  EXPECT_EQ(counterOf(third), (counterOf(first) + 2) & 0xFFFFFF);
}

TEST(RecordIdTest, GeneratorLayoutAndCounterWrap) {
  RecordIdGenerator generator({0x0A, 0x1B, 0x2C, 0x3D, 0x4E}, 0xFFFFFE);
  EXPECT_EQ(generator.next(at(0x65E72A10)).toHexString(), "65e72a100a1b2c3d4effffff");
  EXPECT_EQ(generator.next(at(0x65E72A10)).toHexString(), "65e72a100a1b2c3d4e000000");
  EXPECT_EQ(generator.next(at(0x65E72A10)).toHexString(), "65e72a100a1b2c3d4e000001");
  // After 2106-02-07 06:28:15 UTC only the low 32 bits of the second remain.
  EXPECT_EQ(generator.next(at((int64_t{1} << 32) + 5)).toHexString(), "000000050a1b2c3d4e000002");
}

TEST(RecordIdTest, TextsSortInCreationOrder) {
  // Within a second the counter orders the texts; across seconds the time
  // does, even when the counter wraps in between.
  for (uint32_t counter : {0x000100u, 0xFFFFFDu}) {
    RecordIdGenerator generator({9, 8, 7, 6, 5}, counter);
    Instant t = at(1'700'000'000, 250);
    std::vector<std::string> made;
    for (int i = 0; i < 6; ++i) {
      made.push_back(generator.next(t).toHexString());
      if (i % 2 == 1) t += milliseconds{1000};
    }
    std::vector<std::string> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, made) << "counter start " << counter;
  }

  std::string id = generateId();
  EXPECT_EQ(id.size(), 24u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
}

TEST(RecordIdTest, TextHeldAndEqualityByBytes) {
  RecordId::Bytes bytes{0x0A, 0xFF, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0xAB};
  RecordId id = RecordId::fromBytes(bytes);
  EXPECT_EQ(id.toHexString(), "0aff000102030405060708ab");
  EXPECT_EQ(&id.toString(), &id.toHexString());  // the same held text
  EXPECT_EQ(&id.toHexString(), &id.toHexString());
  EXPECT_EQ(id.toJson(), "0aff000102030405060708ab");

  RecordId same = RecordId::fromBytes(bytes);
  EXPECT_EQ(id, same);
  EXPECT_EQ(id.hashCode(), same.hashCode());
  EXPECT_EQ(std::hash<RecordId>{}(id), std::hash<RecordId>{}(same));
  bytes[11] = 0xAC;
  EXPECT_FALSE(id == RecordId::fromBytes(bytes));
  std::unordered_set<RecordId> set{id, same, RecordId::fromBytes(bytes)};
  EXPECT_EQ(set.size(), 2u);
  // An identifier never equals a text, not even its own.
  static_assert(!std::equality_comparable_with<RecordId, std::string>);
}

}  // namespace
}  // namespace sorvanta
