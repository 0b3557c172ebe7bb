#include "data/query_filters.h"

#include "data/value_order.h"
#include "store/key_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sorvanta {
namespace {

const vorn::Value kNullValue;

bool listHolds(const vorn::List& list, const vorn::Value& v) {
  for (const auto& item : list)
    if (valuesEqual(item, v)) return true;
  return false;
}

}  // namespace

TextNeedle::TextNeedle(std::string loweredQuery)
    : needle_(std::move(loweredQuery)), border_(needle_.size(), 0) {
  for (size_t i = 1, k = 0; i < needle_.size(); ++i) {
    while (k > 0 && needle_[i] != needle_[k]) k = border_[k - 1];
    if (needle_[i] == needle_[k]) ++k;
    border_[i] = k;
  }
}

template <typename Fold, typename Skip>
bool TextNeedle::findIn(std::string_view text, Fold fold, Skip toFirst) const {
  const size_t m = needle_.size();
  const size_t n = text.size();
  if (m == 0) return true;
  // k: how much of the needle the text read so far ends with. Each byte read
  // raises k by at most one, and each step back lowers it: at most two
  // steps per byte in all. While k is 0, the bytes that cannot begin the
  // needle are passed over at once (toFirst: the place of the next one that
  // can, or n).
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    if (k == 0) {
      i = toFirst(text, i);
      if (i >= n || n - i < m) return false;
    }
    const char c = fold(text[i]);
    while (k > 0 && c != needle_[k]) k = border_[k - 1];
    if (c == needle_[k] && ++k == m) return true;
  }
  return false;
}

bool TextNeedle::inLowered(std::string_view lowered) const {
  const char first = needle_.empty() ? '\0' : needle_.front();
  return findIn(
      lowered, [](char c) { return c; },
      [first](std::string_view text, size_t from) {
        const void* at = std::memchr(text.data() + from, first, text.size() - from);
        return at == nullptr ? text.size()
                             : static_cast<size_t>(static_cast<const char*>(at) - text.data());
      });
}

bool TextNeedle::inAscii(std::string_view ascii) const {
  const char first = needle_.empty() ? '\0' : needle_.front();
  const bool letter = first >= 'a' && first <= 'z';
  return findIn(
      ascii, [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; },
      [first, letter](std::string_view text, size_t from) {
        if (!letter) {
          const void* at = std::memchr(text.data() + from, first, text.size() - from);
          return at == nullptr ? text.size()
                               : static_cast<size_t>(static_cast<const char*>(at) - text.data());
        }
        // The letter in either case: only its own two bytes give it with
        // the case bit set.
        while (from < text.size() && (text[from] | 0x20) != first) ++from;
        return from;
      });
}

bool TextNeedle::inText(std::string_view text) const {
  if (empty()) return true;
  return isAsciiText(text) ? inAscii(text) : inLowered(lowerText(text));
}

bool isAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<uint8_t>(c) < 0x80; });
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
  const TextNeedle needle(lowerText(query));
  for (const auto& name : fields) {
    if (fieldTextContains(map.find(std::string_view(name)), needle)) return true;
  }
  return false;
}

bool fieldTextContains(const vorn::Value* v, const TextNeedle& needle) {
  if (v == nullptr || v->isNull()) return needle.empty();
  return v->isString() ? needle.inText(v->asString()) : needle.inText(valueText(*v));
}

bool fieldTextContains(const std::optional<vorn::ValueView>& v, const TextNeedle& needle) {
  if (!v || v->isNull()) return needle.empty();
  if (v->isString()) return needle.inText(v->text());
  return needle.inText(valueText(v->decode()));
}

}  // namespace sorvanta
