// FieldReader: the reads that every record's fromJson is built from, one per
// rule of the field tables. "none" is an absent key or a null value; a value
// of another kind than the rule takes throws RecordTypeError naming the
// record and the key. Used by the record sources only.
#ifndef SORVANTA_DATA_FIELD_READER_H_
#define SORVANTA_DATA_FIELD_READER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/clock.h"
#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

class FieldReader {
 public:
  // `record` names the record in error messages; the map must outlive this.
  FieldReader(const vorn::Map& map, std::string_view record) : map_(map), record_(record) {}

  // Texts: required; text or none; none gives `fallback`.
  std::string text(std::string_view key) const;
  std::optional<std::string> optionalText(std::string_view key) const;
  std::string textOr(std::string_view key, std::string_view fallback) const;

  // Reals. "number" takes an integer or a double; "realOnly" a double only.
  double number(std::string_view key) const;
  double numberOr(std::string_view key, double fallback) const;
  std::optional<double> optionalNumber(std::string_view key) const;
  double realOnly(std::string_view key) const;

  // Integers: an integer only (a double fails).
  int64_t integer(std::string_view key) const;
  int64_t integerOr(std::string_view key, int64_t fallback) const;
  std::optional<int64_t> optionalInteger(std::string_view key) const;
  // Any number; a double loses its fraction (it must fit in 64 bits).
  int64_t truncatedOr(std::string_view key, int64_t fallback) const;

  bool boolean(std::string_view key) const;
  bool booleanOr(std::string_view key, bool fallback) const;

  // Dates: an ISO 8601 text (iso8601.h) in the zone in force.
  Instant date(std::string_view key) const;
  std::optional<Instant> optionalDate(std::string_view key) const;

  // A list whose every element is a map: required; none gives an empty list.
  std::vector<const vorn::Map*> maps(std::string_view key) const;
  std::vector<const vorn::Map*> mapsOrEmpty(std::string_view key) const;
  // A list whose every element is a text; none gives an empty list.
  std::vector<std::string> textsOrEmpty(std::string_view key) const;

  // Enums by name. With a default, anything that is no value's name (none,
  // another kind, an unknown text) gives the default; without, it fails.
  template <typename E>
  E enumOr(std::string_view key, E fallback) const {
    const vorn::Value* v = find(key);
    if (v && v->isString())
      if (auto e = enumByName<E>(v->asString())) return *e;
    return fallback;
  }
  template <typename E>
  E enumRequired(std::string_view key) const {
    const vorn::Value* v = find(key);
    if (v && v->isString())
      if (auto e = enumByName<E>(v->asString())) return *e;
    failEnum(key, EnumTraits<E>::kTypeName);
  }

  // The value under key, or nullptr when absent or null.
  const vorn::Value* find(std::string_view key) const;

 private:
  [[noreturn]] void failKind(std::string_view key, std::string_view expected) const;
  [[noreturn]] void failEnum(std::string_view key, std::string_view enumName) const;
  const vorn::Value& require(std::string_view key, std::string_view expected) const;
  std::vector<const vorn::Map*> mapsOf(std::string_view key, const vorn::Value& v) const;

  const vorn::Map& map_;
  std::string_view record_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_FIELD_READER_H_
