#include "data/iso8601.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace sorvanta {
namespace {

using namespace std::chrono;

Instant utc(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0, int us = 0) {
  return Instant{sys_days{year{y} / month{m} / day{d}}.time_since_epoch() + hours{h} +
                 minutes{mi} + seconds{s} + microseconds{us}};
}

class Iso8601Test : public ::testing::Test {
 protected:
  FixedOffsetTimeZone zone_{hours{-3}};
  ScopedTimeZone guard_{zone_};
};

TEST_F(Iso8601Test, FormatsLocalTimeWithoutZone) {
  struct Case {
    Instant t;
    const char* text;
  };
  for (Case c : {
           Case{utc(2024, 3, 5, 17, 30), "2024-03-05T14:30:00.000"},
           Case{utc(2024, 3, 5, 17, 30, 1, 120000), "2024-03-05T14:30:01.120"},
           Case{utc(2024, 3, 5, 17, 30, 1, 120250), "2024-03-05T14:30:01.120250"},
           Case{utc(2024, 3, 5, 17, 30, 1, 7), "2024-03-05T14:30:01.000007"},
           Case{utc(2024, 1, 1, 2, 0), "2023-12-31T23:00:00.000"},
           Case{utc(1969, 12, 31, 23, 59, 59, 999999), "1969-12-31T20:59:59.999999"},
           Case{utc(10000, 1, 1, 12), "+010000-01-01T09:00:00.000"},
           Case{utc(-1, 6, 1, 12), "-000001-06-01T09:00:00.000"},
       }) {
    EXPECT_EQ(formatIso8601(c.t), c.text);
  }
  EXPECT_EQ(formatDateTimeText(utc(2024, 3, 5, 17, 30, 1, 120250)), "2024-03-05 14:30:01.120250");
}

TEST_F(Iso8601Test, ParsesLocalTextsAndZonedTexts) {
  struct Case {
    const char* text;
    Instant t;
  };
  for (Case c : {
           Case{"2024-03-05T14:30:00.000", utc(2024, 3, 5, 17, 30)},
           Case{"2024-03-05T14:30:01.120250", utc(2024, 3, 5, 17, 30, 1, 120250)},
           Case{"2024-03-05 14:30", utc(2024, 3, 5, 17, 30)},
           Case{"2024-03-05", utc(2024, 3, 5, 3, 0)},
           Case{"20240305T143000", utc(2024, 3, 5, 17, 30)},
           Case{"2024-03-05T14:30:00.1234567", utc(2024, 3, 5, 17, 30, 0, 123456)},
           Case{"2024-03-05T14:30:00,5", utc(2024, 3, 5, 17, 30, 0, 500000)},
           // Digits beyond microseconds are dropped, however many: 40 of
           // them would overflow any integer they were added up in.
           Case{"2024-03-05T14:30:00.2024222999999999999999999999999999999999Z",
                utc(2024, 3, 5, 14, 30, 0, 202422)},
           Case{"2024-03-05T14:30:00.000Z", utc(2024, 3, 5, 14, 30)},
           Case{"2024-03-05T14:30:00z", utc(2024, 3, 5, 14, 30)},
           Case{"2024-03-05T14:30:00+02:00", utc(2024, 3, 5, 12, 30)},
           Case{"2024-03-05T14:30:00 -0130", utc(2024, 3, 5, 16, 0)},
           Case{"+010000-01-01T09:00:00.000", utc(10000, 1, 1, 12)},
           Case{"-000001-06-01T09:00:00.000", utc(-1, 6, 1, 12)},
       }) {
    EXPECT_EQ(parseIso8601(c.text), c.t) << c.text;
  }
}

TEST_F(Iso8601Test, RejectsMalformedTextsAndFieldsOutOfRange) {
  for (const char* text : {"", "yesterday", "2024", "2024-3-5", "2024-03-05T", "2024-03-05T14:30:",
                           "2024-03-05T14:30:00.", "2024-13-01", "2024-02-30", "2023-02-29",
                           "2024-03-05T24:00:00", "2024-03-05T14:60", "2024-03-05T14:30:60",
                           "2024-03-05T14:30:00+24:00", "2024-03-05T14:30:00Zjunk",
                           "2024-03-05T14:30:00.000 ", "+999999-01-01"}) {
    EXPECT_EQ(parseIso8601(text), std::nullopt) << text;
  }
  EXPECT_NE(parseIso8601("2024-02-29"), std::nullopt);
}

TEST_F(Iso8601Test, TextsReadBackAndSortInTimeOrder) {
  std::vector<Instant> times = {utc(1999, 12, 31, 23, 59, 59, 999999), utc(2024, 3, 5, 17, 30),
                                utc(2024, 3, 5, 17, 30, 0, 1), utc(2024, 3, 5, 17, 30, 0, 1000),
                                utc(2024, 3, 5, 17, 30, 0, 1001), utc(2024, 11, 5, 3)};
  std::vector<std::string> texts;
  for (Instant t : times) {
    texts.push_back(formatIso8601(t));
    EXPECT_EQ(parseIso8601(texts.back()), t) << texts.back();
  }
  EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end()));
}

// The system zone follows TZ; a POSIX rule needs no zone database.
TEST(SystemTimeZoneTest, FollowsTheCLibraryZone) {
  const char* saved = std::getenv("TZ");
  std::string previous = saved ? saved : "";
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();

  SystemTimeZone zone;
  EXPECT_EQ(zone.utcOffsetAt(floor<seconds>(utc(2024, 1, 15, 12))), hours{-5});
  EXPECT_EQ(zone.utcOffsetAt(floor<seconds>(utc(2024, 7, 15, 12))), hours{-4});
  EXPECT_EQ(formatIso8601(utc(2024, 7, 15, 16, 0), zone), "2024-07-15T12:00:00.000");
  EXPECT_EQ(parseIso8601("2024-01-15T07:00:00.000", zone), utc(2024, 1, 15, 12));
  EXPECT_EQ(parseIso8601("2024-07-15T08:00:00.000", zone), utc(2024, 7, 15, 12));

  if (saved) {
    setenv("TZ", previous.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace sorvanta
