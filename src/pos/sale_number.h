// The sale number: the short code printed on receipts, searched in the
// sales history and used by refunds to find their sale. Its form is
// YYMMDD-XXX: the local date of the sale (two digits each of the year,
// month and day), "-", and three characters drawn uniformly from
// "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789": 46,656 numbers per day.
//
// A number alone may repeat; checkout draws again while the drawn number is
// stored already on a sale of that day (checkout.h).
#ifndef SORVANTA_POS_SALE_NUMBER_H_
#define SORVANTA_POS_SALE_NUMBER_H_

#include <cstdint>
#include <functional>
#include <string>

#include "data/clock.h"

namespace sorvanta {

// A uniform draw from 0 to bound - 1 (bound > 0).
using RandomSource = std::function<uint32_t(uint32_t bound)>;

// Draws from the process's generator, seeded once from the clock's
// microseconds and the system's random device, so that draws made within
// one microsecond still differ. Single-threaded.
RandomSource processRandomSource();

// A new sale number for a sale made at `at`, dated in the zone in force
// (time_zone.h).
std::string generateSaleNumber(Instant at, const RandomSource& random);

// The first and last microsecond of the local day (zone in force) that
// holds `at`: the createdAt range of the sales whose numbers share its
// date.
struct DayRange {
  Instant first;
  Instant last;
};
DayRange localDayOf(Instant at);

}  // namespace sorvanta

#endif  // SORVANTA_POS_SALE_NUMBER_H_
