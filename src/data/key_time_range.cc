#include "data/key_time_range.h"

#include <algorithm>
#include <chrono>

#include "data/iso8601.h"
#include "data/query.h"

namespace sorvanta {
namespace {

constexpr int64_t kLastRecordIdSecond = 0xFFFFFFFF;

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// "YYYY-MM-DDTHH:MM:SS.fff" or "...ffffff".
bool hasRecordTimeForm(std::string_view t) {
  if (t.size() != 23 && t.size() != 26) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    switch (i) {
      case 4:
      case 7:
        if (c != '-') return false;
        break;
      case 10:
        if (c != 'T') return false;
        break;
      case 13:
      case 16:
        if (c != ':') return false;
        break;
      case 19:
        if (c != '.') return false;
        break;
      default:
        if (!isAsciiDigit(c)) return false;
    }
  }
  return true;
}

std::string hexSecond(int64_t second) {
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, second >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[second & 0xF];
  return out;
}

}  // namespace

std::optional<std::string_view> recordTimeField(std::string_view box) {
  if (box == "sales" || box == "inventory" || box == "cash_movements") return "createdAt";
  return std::nullopt;
}

std::optional<int64_t> creationTextSeconds(std::string_view text) {
  if (!hasRecordTimeForm(text)) return std::nullopt;
  static const FixedOffsetTimeZone utc{std::chrono::seconds(0)};
  const std::optional<Instant> t = parseIso8601(text, utc);
  if (!t) return std::nullopt;
  return std::chrono::floor<std::chrono::seconds>(*t).time_since_epoch().count();
}

std::optional<KeyRange> creationKeyRange(const Query& query) {
  const std::optional<std::string>& field = query.keyTimeFieldName();
  if (!field) return std::nullopt;
  std::optional<int64_t> low, high;
  const auto bound = [](const vorn::Value& v) -> std::optional<int64_t> {
    return v.isString() ? creationTextSeconds(v.asString()) : std::nullopt;
  };
  for (const FieldFilter& c : query.conditions()) {
    if (c.field != *field || c.isNull) continue;
    for (const vorn::Value* v : {&c.isGreaterThan, &c.isGreaterThanOrEqualTo, &c.isEqualTo}) {
      if (auto s = bound(*v)) low = low ? std::max(*low, *s) : *s;
    }
    for (const vorn::Value* v : {&c.isLessThan, &c.isLessThanOrEqualTo, &c.isEqualTo}) {
      // The last second that a text at most this one can show.
      if (auto s = bound(*v)) high = high ? std::min(*high, *s) : *s;
    }
  }
  if (!low && !high) return std::nullopt;
  KeyRange range;
  if (low) {
    const int64_t from = *low - kKeyTimeMarginSeconds;
    if (from < 0 || from > kLastRecordIdSecond) return std::nullopt;
    range.from = hexSecond(from);
  }
  if (high) {
    const int64_t to = *high + kKeyTimeMarginSeconds + 1;
    if (to < 0) return std::nullopt;
    if (to <= kLastRecordIdSecond) range.to = hexSecond(to);
    else if (!low) return std::nullopt;
  }
  return range;
}

}  // namespace sorvanta
