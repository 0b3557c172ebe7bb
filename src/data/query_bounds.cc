#include "data/query_bounds.h"

#include <string>

namespace sorvanta {
namespace {

using Kind = vorn::Value::Kind;

[[noreturn]] void tooLarge(const std::string& what) { throw QueryTooLarge("Query too large: " + what); }

class Counter {
 public:
  explicit Counter(const QueryBounds& bounds) : bounds_(bounds) {}

  void text(size_t bytes, const char* what) const {
    if (bytes > bounds_.maxTextBytes)
      tooLarge(std::string(what) + " over " + std::to_string(bounds_.maxTextBytes) + " bytes");
  }

  // Counts the values nested in v (v itself not included).
  void nested(const vorn::Value& v) {
    switch (v.kind()) {
      case Kind::kString:
        text(v.asString().size(), "a text value");
        return;
      case Kind::kList:
        for (const auto& item : v.asList()) {
          add(1);
          nested(item);
        }
        return;
      case Kind::kMap:
        for (const auto& e : v.asMap().entries()) {
          add(2);
          nested(e.key);
          nested(e.value);
        }
        return;
      case Kind::kStringList:
        for (const auto& s : v.asStringList()) text(s.size(), "a text value");
        add(v.asStringList().size());
        return;
      case Kind::kIntList:
        add(v.asIntList().size());
        return;
      case Kind::kDoubleList:
        add(v.asDoubleList().size());
        return;
      case Kind::kBoolList:
        add(v.asBoolList().size());
        return;
      default:
        return;
    }
  }

  void list(const vorn::List& items) {
    for (const auto& item : items) {
      add(1);
      nested(item);
    }
  }

 private:
  void add(size_t n) {
    values_ += n;
    if (values_ > bounds_.maxConditionValues)
      tooLarge("over " + std::to_string(bounds_.maxConditionValues) + " values in its conditions");
  }

  const QueryBounds& bounds_;
  size_t values_ = 0;
};

}  // namespace

void checkQueryBounds(const Query& query, const QueryBounds& bounds) {
  if (query.conditions().size() > bounds.maxConditions)
    tooLarge("over " + std::to_string(bounds.maxConditions) + " conditions");
  if (query.contains().size() > bounds.maxSearches)
    tooLarge("over " + std::to_string(bounds.maxSearches) + " searches");
  Counter count(bounds);
  for (const FieldFilter& f : query.conditions()) {
    count.text(f.field.size(), "a field name");
    for (const vorn::Value* v : {&f.isEqualTo, &f.isNotEqualTo, &f.isLessThan, &f.isLessThanOrEqualTo,
                                 &f.isGreaterThan, &f.isGreaterThanOrEqualTo})
      count.nested(*v);
    if (f.whereIn) count.list(*f.whereIn);
    if (f.whereNotIn) count.list(*f.whereNotIn);
  }
  for (const TextSearchFilter& s : query.contains()) {
    if (s.fields.size() > bounds.maxSearchFields)
      tooLarge("a search over " + std::to_string(bounds.maxSearchFields) + " fields");
    for (const std::string& field : s.fields) count.text(field.size(), "a field name");
    count.text(s.query.size(), "a search text");
  }
  if (const auto& field = query.orderByField()) count.text(field->size(), "a field name");
}

}  // namespace sorvanta
