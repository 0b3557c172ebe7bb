// Shared pieces of the record tests: a fixed zone (UTC-3, no clock changes)
// and a fixed clock installed for each test, local instants, and map edits.
#ifndef SORVANTA_TESTS_DATA_RECORD_TEST_SUPPORT_H_
#define SORVANTA_TESTS_DATA_RECORD_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "data/clock.h"
#include "data/json_codec.h"
#include "data/record_error.h"
#include "data/time_zone.h"
#include "store/value.h"

namespace sorvanta::testing {

// The instant whose reading in the zone in force is the given local time.
inline Instant local(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  using namespace std::chrono;
  auto date = local_days{year{y} / month{m} / day{d}};
  LocalTime t = date + hours{h} + minutes{mi} + seconds{s} + microseconds{us};
  return localTimeZone().toUtc(t);
}

inline vorn::Map with(vorn::Map map, std::string_view key, vorn::Value value) {
  map.set(vorn::Value(key), std::move(value));
  return map;
}

inline vorn::Map without(vorn::Map map, std::string_view key) {
  map.erase(key);
  return map;
}

class RecordsTest : public ::testing::Test {
 protected:
  FixedOffsetTimeZone zone_{std::chrono::hours{-3}};
  ScopedTimeZone zoneGuard_{zone_};
  ManualClock clock_{Instant{std::chrono::sys_days{std::chrono::year{2024} / 3 / 5}.time_since_epoch()}};
  ScopedClock clockGuard_{clock_};
};

// One case of a fromJson failure: the conversion and the message it must
// throw.
struct FailureCase {
  const char* name;
  std::function<void()> convert;
  std::string message;
};

inline void expectFailures(const std::vector<FailureCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.convert();
      ADD_FAILURE() << "converted without error";
    } catch (const RecordTypeError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

// One case of an exact map form: the record's JSON text, and whether the
// record reads back from that text unchanged.
struct MapFormCase {
  const char* name;
  std::string json;
  bool readsBack;
  std::string expected;
};

template <typename R>
MapFormCase mapForm(const char* name, const R& record, std::string expected) {
  std::string json = encodeJson(record.toJson());
  bool readsBack = R::fromJson(decodeJsonMap(json)) == record;
  return {name, std::move(json), readsBack, std::move(expected)};
}

inline void expectMapForms(const std::vector<MapFormCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.json, c.expected);
    EXPECT_TRUE(c.readsBack);
  }
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_DATA_RECORD_TEST_SUPPORT_H_
