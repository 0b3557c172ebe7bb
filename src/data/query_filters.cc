#include "data/query_filters.h"

#include "data/value_order.h"
#include "store/key_order.h"

#include <algorithm>
#include <cstdint>

namespace sorvanta {
namespace {

const vorn::Value kNullValue;

bool listHolds(const vorn::List& list, const vorn::Value& v) {
  for (const auto& item : list)
    if (valuesEqual(item, v)) return true;
  return false;
}

// Whether the lower-cased form of text contains needle (already lower-case).
// ASCII text is searched in place; other text is lower-cased first.
bool containsLowered(std::string_view text, std::string_view needle) {
  for (char ch : text) {
    if (static_cast<uint8_t>(ch) >= 0x80) return lowerText(text).find(needle) != std::string::npos;
  }
  const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                        [&](char a, char b) { return lower(a) == b; });
  return it != text.end() || needle.empty();
}

}  // namespace

bool textContainsLowered(std::string_view text, std::string_view loweredQuery) {
  return containsLowered(text, loweredQuery);
}

bool FieldFilter::matches(const vorn::Map& map) const {
  return matchesValue(map.find(std::string_view(field)));
}

bool FieldFilter::matchesValue(const vorn::Value* found, FilterCache* cache) const {
  const vorn::Value& v = found ? *found : kNullValue;
  if (isNull) return *isNull == v.isNull();
  const auto compare = [&v, cache](const vorn::Value& bound) {
    if (cache != nullptr && comparedByTextForms(v, bound))
      return vorn::compareUtf16Order(cache->fieldText(), cache->boundText(bound));
    return compareValues(v, bound);
  };
  const auto holds = [&v, cache](const vorn::List& list) {
    return cache != nullptr ? cache->listHolds(list, v) : listHolds(list, v);
  };
  if (!isEqualTo.isNull() && !valuesEqual(v, isEqualTo)) return false;
  if (!isNotEqualTo.isNull() && valuesEqual(v, isNotEqualTo)) return false;
  if (!isLessThan.isNull() && (v.isNull() || compare(isLessThan) >= 0)) return false;
  if (!isLessThanOrEqualTo.isNull() && (v.isNull() || compare(isLessThanOrEqualTo) > 0)) return false;
  if (!isGreaterThan.isNull() && (v.isNull() || compare(isGreaterThan) <= 0)) return false;
  if (!isGreaterThanOrEqualTo.isNull() && (v.isNull() || compare(isGreaterThanOrEqualTo) < 0))
    return false;
  if (whereIn && !holds(*whereIn)) return false;
  if (whereNotIn && holds(*whereNotIn)) return false;
  return true;
}

bool FieldFilter::comparesTexts() const {
  for (const vorn::Value* c : {&isEqualTo, &isNotEqualTo, &isLessThan, &isLessThanOrEqualTo,
                               &isGreaterThan, &isGreaterThanOrEqualTo}) {
    if (!c->isNull() && !c->isString()) return false;
  }
  return true;
}

bool FieldFilter::matchesText(std::string_view v) const {
  // matchesValue for a text: equal to a text of the same characters only,
  // ordered against texts by UTF-16 code units.
  if (isNull) return !*isNull;
  const auto compare = [v](const vorn::Value& c) { return vorn::compareUtf16Order(v, c.asString()); };
  if (!isEqualTo.isNull() && v != isEqualTo.asString()) return false;
  if (!isNotEqualTo.isNull() && v == isNotEqualTo.asString()) return false;
  if (!isLessThan.isNull() && compare(isLessThan) >= 0) return false;
  if (!isLessThanOrEqualTo.isNull() && compare(isLessThanOrEqualTo) > 0) return false;
  if (!isGreaterThan.isNull() && compare(isGreaterThan) <= 0) return false;
  if (!isGreaterThanOrEqualTo.isNull() && compare(isGreaterThanOrEqualTo) < 0) return false;
  const auto holds = [v](const vorn::List& list) {
    for (const auto& item : list)
      if (item.isString() && item.asString() == v) return true;
    return false;
  };
  if (whereIn && !holds(*whereIn)) return false;
  if (whereNotIn && holds(*whereNotIn)) return false;
  return true;
}

bool FieldFilter::matchesView(const std::optional<vorn::ValueView>& v) const {
  if (!v || v->isNull()) return matchesValue(nullptr);
  if (v->isString() && comparesTexts()) return matchesText(v->text());
  const vorn::Value decoded = v->decode();
  return matchesValue(&decoded);
}

bool TextSearchFilter::matches(const vorn::Map& map) const {
  const std::string needle = lowerText(query);
  for (const auto& name : fields) {
    if (fieldTextContains(map.find(std::string_view(name)), needle)) return true;
  }
  return false;
}

bool fieldTextContains(const vorn::Value* v, std::string_view needle) {
  if (v == nullptr || v->isNull()) return needle.empty();
  return v->isString() ? containsLowered(v->asString(), needle)
                       : containsLowered(valueText(*v), needle);
}

bool fieldTextContains(const std::optional<vorn::ValueView>& v, std::string_view needle) {
  if (!v || v->isNull()) return needle.empty();
  if (v->isString()) return containsLowered(v->text(), needle);
  return containsLowered(valueText(v->decode()), needle);
}

}  // namespace sorvanta
