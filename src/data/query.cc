#include "data/query.h"

#include <algorithm>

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
  const auto fieldIndex = [this](const std::string& name) {
    for (size_t i = 0; i < fields_.size(); ++i)
      if (fields_[i] == name) return i;
    fields_.push_back(name);
    return fields_.size() - 1;
  };
  for (const auto& c : query.conditions()) {
    conditionField_.push_back(fieldIndex(c.field));
    conditionTexts_.push_back(c.comparesTexts());
  }
  for (const auto& s : query.contains()) {
    needles_.push_back(lowerText(s.query));
    std::vector<size_t> fields;
    for (const auto& f : s.fields) fields.push_back(fieldIndex(f));
    searchFields_.push_back(std::move(fields));
  }
  found_.resize(fields_.size());
}

bool QueryRun::matches(const vorn::ValueView& value) {
  if (!value.isMap()) throw QueryTypeError("A value of box \"" + query_.box() + "\" is not a map");
  value.findAll(fields_, found_);
  const auto& conditions = query_.conditions();
  for (size_t i = 0; i < conditions.size(); ++i) {
    const std::optional<vorn::ValueView>& field = found_[conditionField_[i]];
    const bool pass = conditionTexts_[i] && field && field->isString()
                          ? conditions[i].matchesText(field->text())
                          : conditions[i].matchesView(field);
    if (!pass) return false;
  }
  for (size_t i = 0; i < needles_.size(); ++i) {
    bool any = false;
    for (size_t f : searchFields_[i]) {
      if ((any = fieldTextContains(found_[f], needles_[i]))) break;
    }
    if (!any) return false;
  }
  return true;
}

namespace {

// A map's value under the order field: its text in place when it is one,
// else decoded; none when absent or null.
struct SortKey {
  bool present = false;
  bool isText = false;
  std::string_view text;
  vorn::Value value;
  size_t index = 0;  // place among the selected maps, which settles ties

  vorn::Value asValue() const { return isText ? vorn::Value(text) : value; }
};

int compareKeys(const SortKey& a, const SortKey& b) {
  if (a.isText && b.isText) return vorn::compareUtf16Order(a.text, b.text);
  return compareValues(a.asValue(), b.asValue());
}

}  // namespace

std::vector<vorn::Map> QueryRun::finish() {
  const std::vector<vorn::ValueView> views = finishViews();
  std::vector<vorn::Map> out;
  out.reserve(views.size());
  for (const vorn::ValueView& view : views) out.push_back(toRecordMap(view.decode()));
  return out;
}

std::vector<vorn::ValueView> QueryRun::finishViews() {
  std::vector<vorn::ValueView> order = std::move(kept_);
  size_t begin = 0;
  if (query_.offsetCount() > 0)
    begin = std::min(order.size(), static_cast<size_t>(query_.offsetCount()));
  size_t end = order.size();
  if (const auto& limit = query_.limitCount())
    end = std::min(end, begin + static_cast<size_t>(*limit));

  if (const auto& field = query_.orderByField(); field && begin < end) {
    std::vector<SortKey> keys(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
      SortKey& key = keys[i];
      key.index = i;
      const std::optional<vorn::ValueView> v = order[i].find(*field);
      if (!v || v->isNull()) continue;
      key.present = true;
      if (v->isString()) {
        key.isText = true;
        key.text = v->text();
      } else {
        key.value = v->decode();
      }
    }
    const bool desc = query_.isDescending();
    // Null and absent values first when ascending, last when descending;
    // equal values keep their key order.
    const auto before = [desc](const SortKey& a, const SortKey& b) {
      if (!a.present || !b.present) {
        if (a.present == b.present) return a.index < b.index;
        return desc ? !b.present : !a.present;
      }
      const int c = compareKeys(a, b);
      if (c != 0) return desc ? c > 0 : c < 0;
      return a.index < b.index;
    };
    if (end < keys.size()) {
      std::partial_sort(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(end), keys.end(),
                        before);
    } else {
      std::sort(keys.begin(), keys.end(), before);
    }
    std::vector<vorn::ValueView> sorted;
    sorted.reserve(end);
    for (size_t i = 0; i < end; ++i) sorted.push_back(order[keys[i].index]);
    order = std::move(sorted);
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

vorn::Map toRecordMap(vorn::Value&& value) {
  if (!value.isMap()) throw QueryTypeError("A stored value is not a map");
  for (const auto& e : value.asMap().entries()) {
    if (!e.key.isString()) throw QueryTypeError("A stored map has a key that is not a text");
  }
  return std::move(value.asMap());
}

}  // namespace sorvanta
