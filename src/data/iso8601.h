// Date-time texts of the records.
//
// Map forms hold an instant as the ISO 8601 text of its local time without a
// zone designator: "2024-03-05T14:30:00.000", followed by three more digits
// of microseconds only when they are not zero ("2024-03-05T14:30:00.000250").
// Years outside 0 to 9999 take a sign and six digits ("+012345", "-000001").
// Texts of one zone sort in time order.
//
// The text forms of records (toString) show the same reading with a blank in
// place of the "T".
#ifndef SORVANTA_DATA_ISO8601_H_
#define SORVANTA_DATA_ISO8601_H_

#include <optional>
#include <string>
#include <string_view>

#include "data/clock.h"
#include "data/time_zone.h"

namespace sorvanta {

// The map-form text of t in the zone in force (localTimeZone()).
std::string formatIso8601(Instant t);
std::string formatIso8601(Instant t, const TimeZone& zone);

// The text-form reading of t: as formatIso8601 with " " for "T".
std::string formatDateTimeText(Instant t);

// Reads a date-time text:
//   date:  [+-]YYYY or [+-]YYYYYY, "-" MM "-" DD (the dashes may be left out)
//   then optionally "T" or " ", HH [":" MM [":" SS [("." | ",") digits]]]
//   (colons optional), then optionally "Z" / "z" or an offset "+HH", "+HHMM",
//   "+HH:MM" (or "-"), with an optional blank before it.
// Without a zone the text is a local reading of `zone` (a date alone is its
// local midnight); with one it is that instant. Fraction digits beyond the
// sixth are dropped. Fields out of range (month 13, February 30, hour 24,
// minute or second 60) and instants more than 100,000,000 days from the
// epoch give none, as does any other text.
std::optional<Instant> parseIso8601(std::string_view text);
std::optional<Instant> parseIso8601(std::string_view text, const TimeZone& zone);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_ISO8601_H_
