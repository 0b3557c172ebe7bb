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

// Fetches the cache lines of one object (it may straddle two).
template <typename T>
void prefetchObject(const T* object) {
  __builtin_prefetch(object);
  __builtin_prefetch(reinterpret_cast<const char*>(object + 1) - 1);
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

QCoro::Task<> Query::visit(std::function<void(const vorn::Map&)> take) {
  for (const vorn::Map& map : co_await get()) take(map);
}

QueryRun::QueryRun(const Query& query) : query_(query), hints_(query.conditions().size(), 0) {
  if (query.limitCount() && *query.limitCount() < 0)
    throw std::out_of_range("Query limit must not be negative: " +
                            std::to_string(*query.limitCount()));
  for (const auto& s : query.contains()) {
    needles_.push_back(lowerText(s.query));
    searchHints_.emplace_back(s.fields.size(), 0);
  }
}

void QueryRun::offer(const vorn::Value& value) {
  if (!value.isMap()) throw QueryTypeError("A value of box \"" + query_.box() + "\" is not a map");
  const vorn::Map& map = value.asMap();
  const auto& conditions = query_.conditions();
  const vorn::Value* found = nullptr;
  for (size_t i = 0; i < conditions.size(); ++i) {
    // A range is two conditions on one field in a row: look it up once.
    if (i == 0 || conditions[i].field != conditions[i - 1].field)
      found = findField(map, conditions[i].field, hints_[i]);
    if (!conditions[i].matchesValue(found)) return;
  }
  for (size_t i = 0; i < needles_.size(); ++i) {
    if (!searchMatches(i, map)) return;
  }
  kept_.push_back(&map);
}

bool QueryRun::searchMatches(size_t search, const vorn::Map& map) {
  const auto& fields = query_.contains()[search].fields;
  auto& hints = searchHints_[search];
  for (size_t f = 0; f < fields.size(); ++f) {
    if (fieldTextContains(findField(map, fields[f], hints[f]), needles_[search])) return true;
  }
  return false;
}

// The maps of a box lie scattered in memory, and a condition reads one
// entry of each and often a text behind it: fetching, 24 values ahead, the
// value (where its map keeps its entries), 16 ahead the entries that the
// conditions and searches read, and 8 ahead the texts they hold keeps the
// filter from waiting on memory at every map.
void QueryRun::prefetchAhead(const vorn::Value* value, size_t distance) const {
  if (hints_.empty() && searchHints_.empty()) return;
  if (distance >= 24) {
    prefetchObject(value);
  } else if (distance >= 16) {
    prefetchEntries(value);
  } else {
    prefetchFieldData(value);
  }
}

void QueryRun::prefetchEntries(const vorn::Value* value) const {
  if (!value->isMap()) return;
  const auto& entries = value->asMap().entries();
  // An entry (key and value) may straddle two cache lines.
  const auto fetch = [&](size_t hint) {
    if (hint < entries.size()) prefetchObject(&entries[hint]);
  };
  for (size_t hint : hints_) fetch(hint);
  for (const auto& hints : searchHints_)
    for (size_t hint : hints) fetch(hint);
}

void QueryRun::prefetchFieldData(const vorn::Value* value) const {
  if (!value->isMap()) return;
  const auto& entries = value->asMap().entries();
  const auto fetch = [&](size_t hint) {
    if (hint < entries.size() && entries[hint].value.isString())
      __builtin_prefetch(entries[hint].value.asString().data());
  };
  for (size_t hint : hints_) fetch(hint);
  for (const auto& hints : searchHints_)
    for (size_t hint : hints) fetch(hint);
}

std::vector<vorn::Map> QueryRun::finish() {
  std::vector<vorn::Map> out;
  for (const vorn::Map* map : finishInPlace()) out.push_back(*map);
  return out;
}

std::vector<const vorn::Map*> QueryRun::finishInPlace() {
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
  for (size_t i = begin; i < end; ++i) {
    for (const auto& e : order[i]->entries()) {
      if (!e.key.isString()) throw QueryTypeError("A stored map has a key that is not a text");
    }
  }
  order.erase(order.begin() + static_cast<std::ptrdiff_t>(end), order.end());
  order.erase(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(begin));
  return order;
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
