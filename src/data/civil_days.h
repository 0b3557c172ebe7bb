// Conversions between a proleptic Gregorian date and a day count since
// 1970-01-01, on 64-bit integers so that every instant of an Instant has a
// date (std::chrono::year stops at 32767).
#ifndef SORVANTA_DATA_CIVIL_DAYS_H_
#define SORVANTA_DATA_CIVIL_DAYS_H_

#include <cstdint>

namespace sorvanta {

struct CivilDate {
  int64_t year = 1970;
  unsigned month = 1;  // 1 to 12
  unsigned day = 1;    // 1 to 31
};

// Precondition: month 1 to 12, day 1 to 31; a day past the month's end
// counts on into the next month.
int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(int64_t days);
unsigned daysInMonth(int64_t year, unsigned month);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_CIVIL_DAYS_H_
