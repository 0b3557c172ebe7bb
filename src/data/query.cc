#include "data/query.h"

#include <algorithm>

#include "data/value_order.h"

namespace sorvanta {
namespace {

// The map's value under name, trying first the position where it was found
// in the previous map: the maps of one box share their key layout.
const vorn::Value* findField(const vorn::Map& map, const std::string& name, size_t& hint) {
  const auto& entries = map.entries();
  if (hint < entries.size()) {
    const vorn::Value& key = entries[hint].key;
    if (key.isString() && key.asString() == name) return &entries[hint].value;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    const vorn::Value& key = entries[i].key;
    if (key.isString() && key.asString() == name) {
      hint = i;
      return &entries[i].value;
    }
  }
  return nullptr;
}

}  // namespace

Query& Query::where(FieldFilter filter) {
  conditions_.push_back(std::move(filter));
  return *this;
}

Query& Query::search(std::vector<std::string> fields, std::string text) {
  contains_.push_back(TextSearchFilter{std::move(fields), std::move(text)});
  return *this;
}

Query& Query::orderBy(std::string field) {
  orderBy_ = std::move(field);
  return *this;
}

Query& Query::descending(bool on) {
  descending_ = on;
  return *this;
}

Query& Query::limit(int64_t n) {
  limit_ = n;
  return *this;
}

Query& Query::offset(int64_t n) {
  offset_ = n;
  return *this;
}

QCoro::Task<std::optional<vorn::Map>> Query::first() {
  limit(1);
  std::vector<vorn::Map> maps = co_await get();
  if (maps.empty()) co_return std::nullopt;
  co_return std::move(maps.front());
}

QueryRun::QueryRun(const Query& query) : query_(query), hints_(query.conditions().size(), 0) {
  if (query.limitCount() && *query.limitCount() < 0)
    throw std::out_of_range("Query limit must not be negative: " +
                            std::to_string(*query.limitCount()));
  for (const auto& s : query.contains()) needles_.push_back(lowerText(s.query));
}

void QueryRun::offer(const vorn::Value& value) {
  if (!value.isMap()) throw QueryTypeError("A value of box \"" + query_.box() + "\" is not a map");
  const vorn::Map& map = value.asMap();
  const auto& conditions = query_.conditions();
  for (size_t i = 0; i < conditions.size(); ++i) {
    if (!conditions[i].matchesValue(findField(map, conditions[i].field, hints_[i]))) return;
  }
  const auto& contains = query_.contains();
  for (size_t i = 0; i < contains.size(); ++i) {
    if (!contains[i].matchesLowered(map, needles_[i])) return;
  }
  kept_.push_back(&map);
}

std::vector<vorn::Map> QueryRun::finish() {
  std::vector<const vorn::Map*> order = std::move(kept_);
  if (const auto& field = query_.orderByField()) {
    // Sort on the looked-up values, so each map's field is found once.
    struct Keyed {
      const vorn::Value* value;
      const vorn::Map* map;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order.size());
    size_t hint = 0;
    for (const vorn::Map* m : order) {
      const vorn::Value* v = findField(*m, *field, hint);
      keyed.push_back({v && !v->isNull() ? v : nullptr, m});
    }
    const bool desc = query_.isDescending();
    // Null and absent values first when ascending, last when descending.
    std::stable_sort(keyed.begin(), keyed.end(), [desc](const Keyed& a, const Keyed& b) {
      if (a.value == nullptr || b.value == nullptr) {
        if (a.value == b.value) return false;
        return desc ? b.value == nullptr : a.value == nullptr;
      }
      const int c = compareValues(*a.value, *b.value);
      return desc ? c > 0 : c < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].map;
  }
  size_t begin = 0;
  if (query_.offsetCount() > 0)
    begin = std::min(order.size(), static_cast<size_t>(query_.offsetCount()));
  size_t end = order.size();
  if (const auto& limit = query_.limitCount())
    end = std::min(end, begin + static_cast<size_t>(*limit));
  std::vector<vorn::Map> out;
  out.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) out.push_back(copyRecordMap(*order[i]));
  return out;
}

vorn::Map copyRecordMap(const vorn::Map& map) {
  for (const auto& e : map.entries()) {
    if (!e.key.isString()) throw QueryTypeError("A stored map has a key that is not a text");
  }
  return map;
}

vorn::Map copyRecordMap(const vorn::Value& value) {
  if (!value.isMap()) throw QueryTypeError("A stored value is not a map");
  return copyRecordMap(value.asMap());
}

}  // namespace sorvanta
