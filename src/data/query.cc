#include "data/query.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "data/value_order.h"
#include "store/byte_writer.h"
#include "store/key_order.h"
#include "store/type_adapters.h"

namespace sorvanta {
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

Query& Query::keyTimeField(std::string field) {
  keyTimeField_ = std::move(field);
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

QCoro::Task<> Query::visitStored(std::function<void(const vorn::ValueView&)> take) {
  static const vorn::AdapterRegistry registry = vorn::AdapterRegistry::withBuiltIns();
  vorn::ByteWriter writer(registry);
  for (const vorn::Map& map : co_await get()) {
    writer.reset();
    writer.write(vorn::Value(map));
    const vorn::ValueView view(writer.data(), writer.size(), registry,
                               vorn::ValueView::check(writer.data(), writer.size(), registry));
    take(view);
  }
}

QueryRun::QueryRun(const Query& query) : query_(query) {
  if (query.limitCount() && *query.limitCount() < 0)
    throw std::out_of_range("Query limit must not be negative: " +
                            std::to_string(*query.limitCount()));
  std::unordered_map<std::string_view, size_t> places;
  const auto fieldIndex = [this, &places](const std::string& name) {
    const auto [it, added] = places.emplace(name, fields_.size());
    if (added) fields_.push_back(name);
    return it->second;
  };
  for (const auto& c : query.conditions()) {
    conditionField_.push_back(fieldIndex(c.field));
    // A text field is tested in place, unless a list is to be looked up.
    conditionTexts_.push_back(c.comparesTexts() && !c.whereIn && !c.whereNotIn);
  }
  for (const auto& s : query.contains()) {
    needles_.emplace_back(lowerText(s.query));
    std::vector<size_t> fields;
    for (const auto& f : s.fields) {
      const size_t place = fieldIndex(f);
      if (std::find(fields.begin(), fields.end(), place) == fields.end()) fields.push_back(place);
    }
    searchFields_.push_back(std::move(fields));
  }
  // The order field is found in the same walk over each map.
  if (const auto& order = query.orderByField()) orderField_ = fieldIndex(*order);
  found_.resize(fields_.size());
  decoded_.resize(fields_.size());
  texts_.resize(fields_.size());
  lowered_.resize(fields_.size());
  asciiText_.resize(fields_.size());
}

// What one condition's test of one field needs, from the run's caches.
class QueryRun::FieldCache : public FilterCache {
 public:
  FieldCache(QueryRun& run, size_t field) : run_(run), field_(field) {}
  const std::string& fieldText() override { return run_.textForm(field_); }
  const std::string& boundText(const vorn::Value& bound) override { return run_.boundText(bound); }
  bool listHolds(const vorn::List& list, const vorn::Value& v) override { return run_.listHolds(list, v); }

 private:
  QueryRun& run_;
  size_t field_;
};

// A whereIn or whereNotIn list for lookups: its numbers sorted by value,
// its texts in a set, the other values as they come. A number equals only
// numbers of the same value and a text only the same text (valuesEqual),
// so a lookup looks at those alone.
struct QueryRun::ListIndex {
  explicit ListIndex(const vorn::List& list) {
    for (const vorn::Value& item : list) {
      if (item.isString()) {
        texts.insert(item.asString());
      } else if (item.isInt() || item.isDouble()) {
        if (!item.isDouble() || !std::isnan(item.asDouble())) numbers.emplace_back(key(item), &item);
      } else {
        others.push_back(&item);
      }
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  static long double key(const vorn::Value& v) {
    return v.isInt() ? static_cast<long double>(v.asInt()) : static_cast<long double>(v.asDouble());
  }

  bool holds(const vorn::Value& v) const {
    if (v.isString()) return texts.count(v.asString()) > 0;
    if (v.isInt() || v.isDouble()) {
      if (v.isDouble() && std::isnan(v.asDouble())) return false;  // equal to nothing
      const long double k = key(v);
      auto it = std::lower_bound(numbers.begin(), numbers.end(), k,
                                 [](const auto& entry, long double x) { return entry.first < x; });
      for (; it != numbers.end() && it->first == k; ++it) {
        if (valuesEqual(*it->second, v)) return true;
      }
      return false;
    }
    return std::any_of(others.begin(), others.end(), [&v](const vorn::Value* item) { return valuesEqual(*item, v); });
  }

  std::vector<std::pair<long double, const vorn::Value*>> numbers;
  std::unordered_set<std::string_view> texts;
  std::vector<const vorn::Value*> others;
};

const vorn::Value& QueryRun::decoded(size_t field) {
  std::optional<vorn::Value>& v = decoded_[field];
  if (!v) v = found_[field]->decode();
  return *v;
}

const std::string& QueryRun::textForm(size_t field) {
  std::optional<std::string>& text = texts_[field];
  if (!text) text = valueText(decoded(field));
  return *text;
}

const std::string& QueryRun::boundText(const vorn::Value& bound) {
  auto it = boundTexts_.find(&bound);
  if (it == boundTexts_.end()) it = boundTexts_.emplace(&bound, valueText(bound)).first;
  return it->second;
}

bool QueryRun::listHolds(const vorn::List& list, const vorn::Value& v) {
  std::shared_ptr<const ListIndex>& index = lists_[&list];
  if (!index) index = std::make_shared<const ListIndex>(list);
  return index->holds(v);
}

bool QueryRun::fieldContains(size_t field, const TextNeedle& needle) {
  const std::optional<vorn::ValueView>& v = found_[field];
  if (!v || v->isNull()) return needle.empty();
  if (asciiText_[field]) return needle.inAscii(v->text());
  std::optional<std::string>& lowered = lowered_[field];
  if (!lowered) {
    if (v->isString()) {
      const std::string_view text = v->text();
      if (isAsciiText(text)) {
        asciiText_[field] = true;
        return needle.inAscii(text);
      }
      lowered = lowerText(text);
    } else {
      lowered = lowerText(textForm(field));
    }
  }
  return needle.inLowered(*lowered);
}

bool QueryRun::matches(const vorn::ValueView& value) {
  if (!value.isMap()) throw QueryTypeError("A value of box \"" + query_.box() + "\" is not a map");
  value.findAll(fields_, found_);
  for (auto& d : decoded_) d.reset();
  for (auto& t : texts_) t.reset();
  for (auto& t : lowered_) t.reset();
  std::fill(asciiText_.begin(), asciiText_.end(), false);
  const auto& conditions = query_.conditions();
  for (size_t i = 0; i < conditions.size(); ++i) {
    const size_t place = conditionField_[i];
    const std::optional<vorn::ValueView>& field = found_[place];
    bool pass = false;
    if (!field || field->isNull()) {
      pass = conditions[i].matchesValue(nullptr);
    } else if (conditionTexts_[i] && field->isString()) {
      pass = conditions[i].matchesText(field->text());
    } else {
      FieldCache cache(*this, place);
      pass = conditions[i].matchesValue(&decoded(place), &cache);
    }
    if (!pass) return false;
  }
  for (size_t i = 0; i < needles_.size(); ++i) {
    bool any = false;
    for (size_t f : searchFields_[i]) {
      if ((any = fieldContains(f, needles_[i]))) break;
    }
    if (!any) return false;
  }
  return true;
}

void QueryRun::keep(const vorn::ValueView& value, const vorn::BoxKey* key) {
  kept_.push_back(value);
  if (keepKeys_) keptKeys_.push_back(key != nullptr ? *key : vorn::BoxKey());
  if (!orderField_) return;
  OrderValue& order = order_.emplace_back();
  // Found by matches(), which passed value just now.
  const std::optional<vorn::ValueView>& v = found_[*orderField_];
  if (!v || v->isNull()) return;
  order.present = true;
  if (v->isString()) {
    const std::string_view text = v->text();
    order.isText = true;
    order.at = orderTexts_.size();
    order.size = static_cast<uint32_t>(text.size());
    orderTexts_.append(text);
  } else {
    order.at = orderValues_.size();
    orderValues_.push_back(v->decode());
  }
}

std::vector<vorn::Map> QueryRun::finish() {
  const std::vector<vorn::ValueView> views = finishViews();
  std::vector<vorn::Map> out;
  out.reserve(views.size());
  for (const vorn::ValueView& view : views) out.push_back(toRecordMap(view.decode()));
  return out;
}

std::vector<vorn::ValueView> QueryRun::finishViews() {
  const std::vector<size_t> places = finishPlaces();
  std::vector<vorn::ValueView> out;
  out.reserve(places.size());
  for (const size_t place : places) out.push_back(kept_[place]);
  return out;
}

std::vector<vorn::BoxKey> QueryRun::finishKeys() {
  const std::vector<size_t> places = finishPlaces();
  std::vector<vorn::BoxKey> out;
  out.reserve(places.size());
  for (const size_t place : places) out.push_back(keptKeys_[place]);
  return out;
}

std::vector<size_t> QueryRun::finishPlaces() {
  const std::vector<vorn::ValueView>& order = kept_;
  size_t begin = 0;
  if (query_.offsetCount() > 0)
    begin = std::min(order.size(), static_cast<size_t>(query_.offsetCount()));
  size_t end = order.size();
  if (const auto& limit = query_.limitCount())
    end = std::min(end, begin + static_cast<size_t>(*limit));

  std::vector<size_t> places(order.size());
  std::iota(places.begin(), places.end(), size_t{0});
  if (orderField_ && begin < end) {
    // Places among the kept maps, sorted by their values under the order
    // field; equal values keep their key order (their places).
    const auto valueOf = [this](const OrderValue& v) {
      return v.isText ? vorn::Value(std::string_view(orderTexts_).substr(v.at, v.size)) : orderValues_[v.at];
    };
    const bool desc = query_.isDescending();
    // Null and absent values first when ascending, last when descending.
    const auto before = [&](size_t i, size_t j) {
      const OrderValue& a = order_[i];
      const OrderValue& b = order_[j];
      if (!a.present || !b.present) {
        if (a.present == b.present) return i < j;
        return desc ? !b.present : !a.present;
      }
      const int c = a.isText && b.isText
                        ? vorn::compareUtf16Order(std::string_view(orderTexts_).substr(a.at, a.size),
                                                  std::string_view(orderTexts_).substr(b.at, b.size))
                        : compareValues(valueOf(a), valueOf(b));
      if (c != 0) return desc ? c > 0 : c < 0;
      return i < j;
    };
    if (end < places.size()) {
      std::partial_sort(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(end), places.end(), before);
    } else {
      std::sort(places.begin(), places.end(), before);
    }
  }
  places.erase(places.begin() + static_cast<std::ptrdiff_t>(end), places.end());
  places.erase(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(begin));
  return places;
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

vorn::Map toRecordMap(vorn::Value&& value) {
  if (!value.isMap()) throw QueryTypeError("A stored value is not a map");
  for (const auto& e : value.asMap().entries()) {
    if (!e.key.isString()) throw QueryTypeError("A stored map has a key that is not a text");
  }
  return std::move(value.asMap());
}

}  // namespace sorvanta
