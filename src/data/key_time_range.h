// The keys that can hold the records of a range of creation times.
//
// A record's key is its record id, whose first eight hexadecimal digits are
// its creation second (UTC), and its creation time is also written as the
// local ISO 8601 text of the same clock, taken a moment apart. So the records
// whose creation text lies in a range have record ids whose second lies in
// that range read as UTC, widened by the largest zone offset and some room:
// a range of keys, which the key order finds without reading the records.
#ifndef SORVANTA_DATA_KEY_TIME_RANGE_H_
#define SORVANTA_DATA_KEY_TIME_RANGE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sorvanta {

class Query;

// Record-id keys k with from <= k and, unless to is empty, k < to (text
// order).
struct KeyRange {
  std::string from;
  std::string to;
};

// How far the creation second of a record id may lie from its creation
// text read as UTC: two days either way covers every zone offset (at most
// 18 hours) and the moment between taking the id and the time, with room.
inline constexpr int64_t kKeyTimeMarginSeconds = 2 * 86400;

// The field that holds the creation time of the records of a box whose
// keys are record ids made at the same moment ("createdAt" of sales, stock
// movements and cash movements); none for the other boxes.
std::optional<std::string_view> recordTimeField(std::string_view box);

// The seconds since the epoch of a creation text read as UTC, when it has
// the form the records write ("YYYY-MM-DDTHH:MM:SS.fff", optionally three
// more digits); none for any other text.
std::optional<int64_t> creationTextSeconds(std::string_view text);

// For a query with a key time field (Query::keyTimeField): the keys that
// can hold every record its conditions on that field let through, when
// they bound it from below or above by texts of the records' form. None
// when they do not, or when the range would reach outside the seconds a
// record id holds (0 to 2^32 - 1): then every key must be read.
std::optional<KeyRange> creationKeyRange(const Query& query);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_KEY_TIME_RANGE_H_
