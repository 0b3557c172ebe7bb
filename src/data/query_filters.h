// The two kinds of condition of a query: a FieldFilter tests one field of a
// record map, a TextSearchFilter looks for a text in some of its fields.
#ifndef SORVANTA_DATA_QUERY_FILTERS_H_
#define SORVANTA_DATA_QUERY_FILTERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"

namespace sorvanta {

// One condition on the field `field`. A condition counts as set when it is
// not null, so equality with null is asked for with isNull = true. Build one
// with designated initialisers: {.field = "userId", .isEqualTo = id}.
struct FieldFilter {
  std::string field{};
  vorn::Value isEqualTo{};
  vorn::Value isNotEqualTo{};
  vorn::Value isLessThan{};
  vorn::Value isLessThanOrEqualTo{};
  vorn::Value isGreaterThan{};
  vorn::Value isGreaterThanOrEqualTo{};
  std::optional<vorn::List> whereIn{};
  std::optional<vorn::List> whereNotIn{};
  // When set, only it counts: true matches a null or absent field, false a
  // field that holds a value.
  std::optional<bool> isNull{};

  // Whether the map's value under `field` (null when absent) passes every
  // set condition. A filter with no condition set matches every map.
  bool matches(const vorn::Map& map) const;
  // The same test for a value already looked up (nullptr: absent).
  bool matchesValue(const vorn::Value* v) const;
};

// Matches a map when the lower-cased text form of one of `fields` contains
// the lower-cased `query`. An empty query matches every map as long as one
// field is listed; no listed field matches nothing.
struct TextSearchFilter {
  std::vector<std::string> fields;
  std::string query;

  bool matches(const vorn::Map& map) const;
};

// Whether the lower-cased text form of a field's value (nullptr or null:
// the empty text) contains loweredQuery.
bool fieldTextContains(const vorn::Value* value, std::string_view loweredQuery);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_QUERY_FILTERS_H_
