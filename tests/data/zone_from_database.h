// The zone of a place from the system's zone database (TZ and tzset), in
// force for a scope, with the zone in force before restored after it.
#ifndef SORVANTA_TESTS_DATA_ZONE_FROM_DATABASE_H_
#define SORVANTA_TESTS_DATA_ZONE_FROM_DATABASE_H_

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "data/time_zone.h"

namespace sorvanta::testing {

class ZoneFromDatabase {
 public:
  // `name` as the zone database names it: "America/Santiago".
  explicit ZoneFromDatabase(const char* name) {
    if (const char* saved = std::getenv("TZ")) previous_ = saved;
    setenv("TZ", name, 1);
    tzset();
  }
  ~ZoneFromDatabase() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ZoneFromDatabase(const ZoneFromDatabase&) = delete;
  ZoneFromDatabase& operator=(const ZoneFromDatabase&) = delete;

  const TimeZone& zone() const { return zone_; }

 private:
  std::optional<std::string> previous_;
  SystemTimeZone zone_;
  ScopedTimeZone scope_{zone_};
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_DATA_ZONE_FROM_DATABASE_H_
