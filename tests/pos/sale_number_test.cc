#include "pos/sale_number.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>

#include "data/iso8601.h"
#include "data/time_zone.h"

namespace sorvanta {
namespace {

using namespace std::chrono;

// Gives the draws in order, then repeats the last; each draw must be one
// of the 36 characters.
RandomSource characterDraws(std::vector<uint32_t> values) {
  auto next = std::make_shared<size_t>(0);
  return [values, next](uint32_t bound) {
    EXPECT_EQ(bound, 36u);
    const uint32_t v = values[std::min(*next, values.size() - 1)];
    ++*next;
    return v;
  };
}

// A local time in a zone three hours west of Greenwich.
class SaleNumberTest : public ::testing::Test {
 protected:
  FixedOffsetTimeZone zone_{hours(-3)};
  ScopedTimeZone scoped_{zone_};

  static Instant local(year_month_day date, hours h, minutes m = minutes(0)) {
    return Instant(sys_days(date) + hours(3) + h + m);
  }
};

TEST_F(SaleNumberTest, DateOfTheLocalDayThenThreeDrawnCharacters) {
  // K = 10, 4 = 26 + 4, Q = 16.
  EXPECT_EQ(
      generateSaleNumber(local(year(2026) / March / 7, hours(10)), characterDraws({10, 30, 16})),
      "260307-K4Q");
  EXPECT_EQ(
      generateSaleNumber(local(year(2031) / January / 1, hours(0)), characterDraws({0, 25, 35})),
      "310101-AZ9");
  // 23:30 local is already the next day in UTC; the number keeps the local date.
  EXPECT_EQ(generateSaleNumber(local(year(2024) / December / 31, hours(23), minutes(30)),
                               characterDraws({1, 2, 3})),
            "241231-BCD");
  EXPECT_EQ(generateSaleNumber(local(year(2000) / February / 29, hours(12)),
                               characterDraws({26, 27, 28})),
            "000229-012");
}

TEST_F(SaleNumberTest, ProcessDrawsAreUniformOverTheAlphabet) {
  const RandomSource random = processRandomSource();
  const Instant at = local(year(2026) / March / 7, hours(10));
  const std::regex form("260307-[A-Z0-9]{3}");
  std::set<char> seen;
  std::set<std::string> numbers;
  for (int i = 0; i < 2000; ++i) {
    const std::string n = generateSaleNumber(at, random);
    ASSERT_TRUE(std::regex_match(n, form)) << n;
    seen.insert(n.begin() + 7, n.end());
    numbers.insert(n);
  }
  EXPECT_EQ(seen.size(), 36u);
  // 2000 draws from 46,656 numbers: about 42 repeats expected; far more
  // would mean draws that do not vary.
  EXPECT_GT(numbers.size(), 1900u);
}

TEST_F(SaleNumberTest, LocalDayRange) {
  const DayRange day = localDayOf(local(year(2026) / March / 7, hours(23), minutes(59)));
  EXPECT_EQ(formatIso8601(day.first), "2026-03-07T00:00:00.000");
  EXPECT_EQ(formatIso8601(day.last), "2026-03-07T23:59:59.999999");
  const DayRange midnight = localDayOf(local(year(2026) / March / 8, hours(0)));
  EXPECT_EQ(formatIso8601(midnight.first), "2026-03-08T00:00:00.000");
}

}  // namespace
}  // namespace sorvanta
