// The two kinds of condition of a query: a FieldFilter tests one field of a
// record map, a TextSearchFilter looks for a text in some of its fields.
#ifndef SORVANTA_DATA_QUERY_FILTERS_H_
#define SORVANTA_DATA_QUERY_FILTERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/value.h"
#include "store/value_view.h"

namespace sorvanta {

// What a query run keeps so that testing many maps derives each form once:
// the text forms that the range conditions compare when a field and a
// comparison value are of kinds without a common order (compareValues,
// value_order.h), and lookups in the lists of whereIn and whereNotIn.
class FilterCache {
 public:
  virtual ~FilterCache() = default;
  // The text form of the value tested.
  virtual const std::string& fieldText() = 0;
  // The text form of one of the filter's comparison values.
  virtual const std::string& boundText(const vorn::Value& bound) = 0;
  // Whether list (the filter's whereIn or whereNotIn) holds a value equal
  // to v (valuesEqual).
  virtual bool listHolds(const vorn::List& list, const vorn::Value& v) = 0;
};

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
  // The same test for a value already looked up (nullptr: absent); cache,
  // when given, supplies text forms and list lookups.
  bool matchesValue(const vorn::Value* v, FilterCache* cache = nullptr) const;
  // The same test for a field read in place (none: absent); decodes the
  // field only when the texts-only test below cannot answer.
  bool matchesView(const std::optional<vorn::ValueView>& v) const;

  // Whether every set comparison value (isEqualTo to
  // isGreaterThanOrEqualTo) is a text, so that a text field is tested with
  // matchesText without decoding it.
  bool comparesTexts() const;
  // matchesValue for a field that holds the text `text`.
  // Precondition: comparesTexts().
  bool matchesText(std::string_view text) const;
};

// A lower-cased search text, prepared once so that looking for it takes
// time in proportion to the length of the text searched, whatever the two
// hold: a long stored text that repeats most of a long search text costs
// one pass, not their product (the table of Knuth, Morris and Pratt: for
// each prefix of the needle, its longest proper prefix that is also a
// suffix, where a search goes on after a mismatch).
class TextNeedle {
 public:
  // loweredQuery must be lower-cased already (lowerText).
  explicit TextNeedle(std::string loweredQuery);

  const std::string& text() const { return needle_; }
  bool empty() const { return needle_.empty(); }

  // Whether text, lower-cased, contains the needle. ASCII text is searched
  // as it is, its capitals taken as small letters; other text is
  // lower-cased first.
  bool inText(std::string_view text) const;
  // Whether text, already lower-cased, contains the needle.
  bool inLowered(std::string_view lowered) const;
  // Whether ASCII text, its capitals taken as small letters, contains the
  // needle. Precondition: every byte of text is below 0x80.
  bool inAscii(std::string_view ascii) const;

 private:
  template <typename Fold, typename Skip>
  bool findIn(std::string_view text, Fold fold, Skip toFirst) const;

  std::string needle_;
  std::vector<size_t> border_;
};

// Whether every byte of text is below 0x80.
bool isAsciiText(std::string_view text);

// Matches a map when the lower-cased text form of one of `fields` contains
// the lower-cased `query`. An empty query matches every map as long as one
// field is listed; no listed field matches nothing.
struct TextSearchFilter {
  std::vector<std::string> fields;
  std::string query;

  bool matches(const vorn::Map& map) const;
};

// Whether the lower-cased text form of a field's value (nullptr or null:
// the empty text) contains the needle.
bool fieldTextContains(const vorn::Value* value, const TextNeedle& needle);
// The same for a field read in place (none: absent).
bool fieldTextContains(const std::optional<vorn::ValueView>& value, const TextNeedle& needle);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_QUERY_FILTERS_H_
