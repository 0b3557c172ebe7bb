#include "data/field_reader.h"

#include <cmath>

#include "data/iso8601.h"
#include "data/record_error.h"

namespace sorvanta {
namespace {

using vorn::Value;

std::string describe(const Value* v) {
  if (!v || v->isNull()) return "none";
  switch (v->kind()) {
    case Value::Kind::kInt: return "an integer";
    case Value::Kind::kDouble: return "a real number";
    case Value::Kind::kBool: return "a boolean";
    case Value::Kind::kString: return "a text";
    case Value::Kind::kMap: return "a map";
    case Value::Kind::kBytes: return "a byte list";
    case Value::Kind::kIntList:
    case Value::Kind::kDoubleList:
    case Value::Kind::kBoolList:
    case Value::Kind::kStringList:
    case Value::Kind::kList:
    case Value::Kind::kKeyList: return "a list";
    default: return "a value of another kind";
  }
}

bool isNumber(const Value& v) { return v.isInt() || v.isDouble(); }
double toReal(const Value& v) { return v.isInt() ? static_cast<double>(v.asInt()) : v.asDouble(); }

}  // namespace

const Value* FieldReader::find(std::string_view key) const {
  const Value* v = map_.find(key);
  return (v && !v->isNull()) ? v : nullptr;
}

void FieldReader::failKind(std::string_view key, std::string_view expected) const {
  const Value* v = map_.find(key);
  throw RecordTypeError::wrongKind(record_, key, expected,
                                   v ? std::optional<std::string>(describe(v)) : std::nullopt);
}

void FieldReader::failEnum(std::string_view key, std::string_view enumName) const {
  const Value* v = map_.find(key);
  std::string message = std::string(record_) + ": \"" + std::string(key) + "\" holds no " +
                        std::string(enumName) + " name";
  if (v && v->isString()) {
    message += " (\"" + v->asString() + "\")";
  } else {
    message += " (found " + describe(v) + ")";
  }
  throw RecordTypeError(message);
}

const Value& FieldReader::require(std::string_view key, std::string_view expected) const {
  const Value* v = find(key);
  if (!v) failKind(key, expected);
  return *v;
}

std::string FieldReader::text(std::string_view key) const {
  const Value& v = require(key, "a text");
  if (!v.isString()) failKind(key, "a text");
  return v.asString();
}

std::optional<std::string> FieldReader::optionalText(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
  if (!v->isString()) failKind(key, "a text or none");
  return v->asString();
}

std::string FieldReader::textOr(std::string_view key, std::string_view fallback) const {
  auto v = optionalText(key);
  return v ? *v : std::string(fallback);
}

double FieldReader::number(std::string_view key) const {
  const Value& v = require(key, "a number");
  if (!isNumber(v)) failKind(key, "a number");
  return toReal(v);
}

double FieldReader::numberOr(std::string_view key, double fallback) const {
  auto v = optionalNumber(key);
  return v ? *v : fallback;
}

std::optional<double> FieldReader::optionalNumber(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
  if (!isNumber(*v)) failKind(key, "a number or none");
  return toReal(*v);
}

double FieldReader::realOnly(std::string_view key) const {
  const Value& v = require(key, "a real number");
  if (!v.isDouble()) failKind(key, "a real number");
  return v.asDouble();
}

int64_t FieldReader::integer(std::string_view key) const {
  const Value& v = require(key, "an integer");
  if (!v.isInt()) failKind(key, "an integer");
  return v.asInt();
}

int64_t FieldReader::integerOr(std::string_view key, int64_t fallback) const {
  auto v = optionalInteger(key);
  return v ? *v : fallback;
}

std::optional<int64_t> FieldReader::optionalInteger(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return std::nullopt;
  if (!v->isInt()) failKind(key, "an integer or none");
  return v->asInt();
}

int64_t FieldReader::truncatedOr(std::string_view key, int64_t fallback) const {
  const Value* v = find(key);
  if (!v) return fallback;
  if (v->isInt()) return v->asInt();
  if (!v->isDouble()) failKind(key, "a number or none");
  double d = std::trunc(v->asDouble());
  // The range check keeps the conversion defined: NaN, the infinities and
  // doubles beyond 64 bits have no integer.
  if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
    failKind(key, "a number within the integer range");
  return static_cast<int64_t>(d);
}

bool FieldReader::boolean(std::string_view key) const {
  const Value& v = require(key, "a boolean");
  if (!v.isBool()) failKind(key, "a boolean");
  return v.asBool();
}

bool FieldReader::booleanOr(std::string_view key, bool fallback) const {
  const Value* v = find(key);
  if (!v) return fallback;
  if (!v->isBool()) failKind(key, "a boolean or none");
  return v->asBool();
}

Instant FieldReader::date(std::string_view key) const {
  const Value& v = require(key, "a date text");
  std::optional<Instant> t = v.isString() ? parseIso8601(v.asString()) : std::nullopt;
  if (!t) failKind(key, "an ISO 8601 date text");
  return *t;
}

std::optional<Instant> FieldReader::optionalDate(std::string_view key) const {
  if (!find(key)) return std::nullopt;
  return date(key);
}

std::vector<const vorn::Map*> FieldReader::mapsOf(std::string_view key, const Value& v) const {
  if (!v.isList()) failKind(key, "a list of maps");
  std::vector<const vorn::Map*> out;
  out.reserve(v.asList().size());
  for (const Value& element : v.asList()) {
    if (!element.isMap()) failKind(key, "a list of maps");
    out.push_back(&element.asMap());
  }
  return out;
}

std::vector<const vorn::Map*> FieldReader::maps(std::string_view key) const {
  return mapsOf(key, require(key, "a list of maps"));
}

std::vector<const vorn::Map*> FieldReader::mapsOrEmpty(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return {};
  return mapsOf(key, *v);
}

std::vector<std::string> FieldReader::textsOrEmpty(std::string_view key) const {
  const Value* v = find(key);
  if (!v) return {};
  // A box hands back a list of texts as a typed list of strings, JSON as a
  // list of values.
  if (v->kind() == Value::Kind::kStringList) return v->asStringList();
  if (!v->isList()) failKind(key, "a list of texts or none");
  std::vector<std::string> out;
  out.reserve(v->asList().size());
  for (const Value& element : v->asList()) {
    if (!element.isString()) failKind(key, "a list of texts or none");
    out.push_back(element.asString());
  }
  return out;
}

}  // namespace sorvanta
