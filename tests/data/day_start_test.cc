// The first instant of a local day, from the zone database: days whose
// midnight the clock skips start when it jumps; a day whose midnight comes
// twice starts at the second (the first is read as 24:00 of the day
// before); other days at midnight.
#include <gtest/gtest.h>

#include <chrono>

#include "data/iso8601.h"
#include "data/time_zone.h"
#include "zone_from_database.h"

namespace sorvanta {
namespace {

using namespace std::chrono;

TEST(DayStartTest, TheFirstInstantOfEachLocalDay) {
  struct Case {
    const char* zone;
    local_days day;
    Instant start;  // UTC
    const char* before;  // the local reading of the instant before it
  } const cases[] = {
      // 00:00 -04 jumps to 01:00 -03.
      {"America/Santiago", local_days(2024y / 9 / 8), sys_days(2024y / 9 / 8) + 4h,
       "2024-09-07T23:59:59.999999"},
      {"America/Santiago", local_days(2024y / 9 / 7), sys_days(2024y / 9 / 7) + 4h,
       "2024-09-06T23:59:59.999999"},
      {"America/Santiago", local_days(2024y / 9 / 9), sys_days(2024y / 9 / 9) + 3h,
       "2024-09-08T23:59:59.999999"},
      // 24:00 -03 goes back to 23:00 -04: the repeated hour is the 6th's.
      {"America/Santiago", local_days(2024y / 4 / 7), sys_days(2024y / 4 / 7) + 4h,
       "2024-04-06T23:59:59.999999"},
      // 00:00 -03 jumps to 01:00 -02.
      {"America/Sao_Paulo", local_days(2018y / 11 / 4), sys_days(2018y / 11 / 4) + 3h,
       "2018-11-03T23:59:59.999999"},
      // 00:00 -05 jumps to 01:00 -04.
      {"America/Havana", local_days(2024y / 3 / 10), sys_days(2024y / 3 / 10) + 5h,
       "2024-03-09T23:59:59.999999"},
      // An ordinary day, and one whose clock changes at 02:00.
      {"America/Sao_Paulo", local_days(2024y / 3 / 5), sys_days(2024y / 3 / 5) + 3h,
       "2024-03-04T23:59:59.999999"},
      {"Europe/Lisbon", local_days(2024y / 3 / 31), sys_days(2024y / 3 / 31),
       "2024-03-30T23:59:59.999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.before);
    testing::ZoneFromDatabase zone(c.zone);
    const Instant start = localTimeZone().dayStart(c.day);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(formatIso8601(start - microseconds(1)), c.before);
  }
}

}  // namespace
}  // namespace sorvanta
