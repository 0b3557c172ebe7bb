// The query body: the JSON object in which a query travels from a client to
// the LAN server (Query::toBody) and is read back there (readQueryBody).
#include <cmath>
#include <limits>

#include "data/query.h"

namespace sorvanta {
namespace {

using Kind = vorn::Value::Kind;

vorn::Value optionalList(const std::optional<vorn::List>& list) {
  return list ? vorn::Value(*list) : vorn::Value();
}

vorn::Map conditionMap(const FieldFilter& f) {
  vorn::Map m;
  m.append("field", f.field);
  m.append("isEqualTo", f.isEqualTo);
  m.append("isNotEqualTo", f.isNotEqualTo);
  m.append("isLessThan", f.isLessThan);
  m.append("isLessThanOrEqualTo", f.isLessThanOrEqualTo);
  m.append("isGreaterThan", f.isGreaterThan);
  m.append("isGreaterThanOrEqualTo", f.isGreaterThanOrEqualTo);
  m.append("whereIn", optionalList(f.whereIn));
  m.append("whereNotIn", optionalList(f.whereNotIn));
  m.append("isNull", f.isNull ? vorn::Value(*f.isNull) : vorn::Value());
  return m;
}

[[noreturn]] void fail(const std::string& what) { throw QueryTypeError("Query body: " + what); }

// The value under key; null when absent.
const vorn::Value& entry(const vorn::Map& map, const char* key) {
  static const vorn::Value kNull;
  const vorn::Value* v = map.find(std::string_view(key));
  return v ? *v : kNull;
}

// The items of a list value of any list kind; fails for anything else.
vorn::List listOf(const vorn::Value& v, const std::string& what) {
  switch (v.kind()) {
    case Kind::kList:
      return v.asList();
    case Kind::kStringList:
      return vorn::List(v.asStringList().begin(), v.asStringList().end());
    case Kind::kIntList:
      return vorn::List(v.asIntList().begin(), v.asIntList().end());
    case Kind::kDoubleList:
      return vorn::List(v.asDoubleList().begin(), v.asDoubleList().end());
    case Kind::kBoolList: {
      vorn::List out;
      for (bool b : v.asBoolList()) out.emplace_back(b);
      return out;
    }
    default:
      fail(what + " is not a list");
  }
}

const std::string& textOf(const vorn::Value& v, const std::string& what) {
  if (!v.isString()) fail(what + " is not a text");
  return v.asString();
}

FieldFilter readCondition(const vorn::Value& element) {
  if (!element.isMap()) fail("a condition is not a map");
  const vorn::Map& m = element.asMap();
  FieldFilter f;
  f.field = textOf(entry(m, "field"), "\"field\"");
  f.isEqualTo = entry(m, "isEqualTo");
  f.isNotEqualTo = entry(m, "isNotEqualTo");
  f.isLessThan = entry(m, "isLessThan");
  f.isLessThanOrEqualTo = entry(m, "isLessThanOrEqualTo");
  f.isGreaterThan = entry(m, "isGreaterThan");
  f.isGreaterThanOrEqualTo = entry(m, "isGreaterThanOrEqualTo");
  if (const auto& v = entry(m, "whereIn"); !v.isNull()) f.whereIn = listOf(v, "\"whereIn\"");
  if (const auto& v = entry(m, "whereNotIn"); !v.isNull())
    f.whereNotIn = listOf(v, "\"whereNotIn\"");
  if (const auto& v = entry(m, "isNull"); !v.isNull()) {
    if (!v.isBool()) fail("\"isNull\" is not a boolean");
    f.isNull = v.asBool();
  }
  return f;
}

TextSearchFilter readSearch(const vorn::Value& element) {
  if (!element.isMap()) fail("a search is not a map");
  const vorn::Map& m = element.asMap();
  TextSearchFilter s;
  for (const auto& name : listOf(entry(m, "fields"), "\"fields\""))
    s.fields.push_back(textOf(name, "a search field"));
  s.query = textOf(entry(m, "query"), "\"query\"");
  return s;
}

// A number cut to an integer (5.9 gives 5). A number beyond the 64-bit
// range gives the nearest end of it: as a limit it keeps everything (or is
// refused as negative), which is what the number asks for.
int64_t cutToInteger(const vorn::Value& v, const std::string& what) {
  if (v.isInt()) return v.asInt();
  if (!v.isDouble()) fail(what + " is not a number");
  const double d = std::trunc(v.asDouble());
  if (std::isnan(d)) fail(what + " is not a number");
  // 2^63 itself does not fit; every double below it does.
  if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
  if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

}  // namespace

vorn::Map Query::toBody() const {
  vorn::List conditions;
  for (const auto& f : conditions_) conditions.emplace_back(conditionMap(f));
  vorn::List contains;
  for (const auto& s : contains_) {
    vorn::Map m;
    m.append("fields", vorn::List(s.fields.begin(), s.fields.end()));
    m.append("query", s.query);
    contains.emplace_back(std::move(m));
  }
  vorn::Map body;
  body.append("conditions", std::move(conditions));
  body.append("contains", std::move(contains));
  if (orderBy_) body.append("orderBy", *orderBy_);
  body.append("descending", descending_);
  if (limit_) body.append("limit", *limit_);
  if (offset_ > 0) body.append("offset", offset_);
  return body;
}

void readQueryBody(const vorn::Map& body, Query& query) {
  if (const auto& v = entry(body, "conditions"); !v.isNull()) {
    for (const auto& element : listOf(v, "\"conditions\"")) query.where(readCondition(element));
  }
  if (const auto& v = entry(body, "contains"); !v.isNull()) {
    for (const auto& element : listOf(v, "\"contains\"")) {
      TextSearchFilter s = readSearch(element);
      query.search(std::move(s.fields), std::move(s.query));
    }
  }
  if (const auto& v = entry(body, "orderBy"); !v.isNull()) {
    query.orderBy(textOf(v, "\"orderBy\""));
    const auto& desc = entry(body, "descending");
    if (!desc.isNull() && !desc.isBool()) fail("\"descending\" is not a boolean");
    query.descending(desc.isBool() && desc.asBool());
  }
  if (const auto& v = entry(body, "limit"); !v.isNull()) query.limit(cutToInteger(v, "\"limit\""));
  if (const auto& v = entry(body, "offset"); !v.isNull()) {
    if (!v.isInt()) fail("\"offset\" is not an integer");
    if (v.asInt() > 0) query.offset(v.asInt());
  }
}

}  // namespace sorvanta
