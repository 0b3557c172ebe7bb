#include "pos/sale_number.h"

#include <chrono>
#include <random>

#include "data/civil_days.h"
#include "data/time_zone.h"

namespace sorvanta {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr uint32_t kAlphabetSize = sizeof kAlphabet - 1;

void appendTwoDigits(std::string& out, int64_t value) {
  out += static_cast<char>('0' + value / 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

RandomSource processRandomSource() {
  return [](uint32_t bound) {
    static std::mt19937 generator = [] {
      std::random_device device;
      const auto micros = static_cast<uint64_t>(now().time_since_epoch().count());
      std::seed_seq seed{static_cast<uint32_t>(micros), static_cast<uint32_t>(micros >> 32),
                         device(), device()};
      return std::mt19937(seed);
    }();
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(generator);
  };
}

std::string generateSaleNumber(Instant at, const RandomSource& random) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(at);
  const int64_t dayCount = floor<days>(local).time_since_epoch().count();
  const CivilDate date = civilFromDays(dayCount);

  std::string number;
  number.reserve(10);
  appendTwoDigits(number, ((date.year % 100) + 100) % 100);
  appendTwoDigits(number, date.month);
  appendTwoDigits(number, date.day);
  number += '-';
  for (int i = 0; i < 3; ++i) number += kAlphabet[random(kAlphabetSize) % kAlphabetSize];
  return number;
}

DayRange localDayOf(Instant at) {
  using namespace std::chrono;
  const TimeZone& zone = localTimeZone();
  const auto midnight = floor<days>(zone.toLocal(at));
  const LocalTime start{duration_cast<microseconds>(midnight.time_since_epoch())};
  return DayRange{.first = zone.toUtc(start),
                  .last = zone.toUtc(start + days(1)) - microseconds(1)};
}

}  // namespace sorvanta
