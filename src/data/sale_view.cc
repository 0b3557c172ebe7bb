#include "data/sale_view.h"

#include <string>

#include "data/record_error.h"

namespace sorvanta {
namespace {

using vorn::ValueView;

std::string describe(const std::optional<ValueView>& v) {
  if (!v || v->isNull()) return "none";
  switch (v->typeId()) {
    case ValueView::kInt: return "an integer";
    case ValueView::kDouble: return "a real number";
    case ValueView::kBool: return "a boolean";
    case ValueView::kString: return "a text";
    case ValueView::kMap: return "a map";
    case ValueView::kList: return "a list";
    default: return "a value of another kind";
  }
}

bool isNumber(const ValueView& v) {
  return v.typeId() == ValueView::kInt || v.typeId() == ValueView::kDouble;
}

}  // namespace

StoredFields::StoredFields(const ValueView& value, std::string_view record)
    : value_(value), record_(record) {
  if (!value.isMap()) throw RecordTypeError(std::string(record) + ": the stored value is not a map");
}

std::optional<ValueView> StoredFields::find(std::string_view key) const {
  std::optional<ValueView> v = value_.find(key);
  if (v && v->isNull()) return std::nullopt;
  return v;
}

void StoredFields::failKind(std::string_view key, std::string_view expected) const {
  const std::optional<ValueView> v = value_.find(key);
  throw RecordTypeError::wrongKind(record_, key, expected,
                                   v ? std::optional<std::string>(describe(v)) : std::nullopt);
}

std::string_view StoredFields::text(std::string_view key) const {
  const std::optional<ValueView> v = find(key);
  if (!v || !v->isString()) failKind(key, "a text");
  return v->text();
}

std::optional<std::string_view> StoredFields::optionalText(std::string_view key) const {
  const std::optional<ValueView> v = find(key);
  if (!v) return std::nullopt;
  if (!v->isString()) failKind(key, "a text or none");
  return v->text();
}

double StoredFields::number(std::string_view key) const {
  const std::optional<ValueView> v = find(key);
  if (!v || !isNumber(*v)) failKind(key, "a number");
  const vorn::Value n = v->decode();
  return n.isInt() ? static_cast<double>(n.asInt()) : n.asDouble();
}

double StoredFields::numberOr(std::string_view key, double fallback) const {
  const std::optional<ValueView> v = find(key);
  if (!v) return fallback;
  if (!isNumber(*v)) failKind(key, "a number or none");
  return number(key);
}

std::optional<double> StoredFields::optionalNumber(std::string_view key) const {
  if (!find(key)) return std::nullopt;
  return numberOr(key, 0);
}

int64_t StoredFields::integer(std::string_view key) const {
  const std::optional<ValueView> v = find(key);
  if (!v || v->typeId() != ValueView::kInt) failKind(key, "an integer");
  return v->decode().asInt();
}

ValueView StoredFields::listOf(std::string_view key) const {
  const std::optional<ValueView> v = find(key);
  if (!v || !v->isList()) failKind(key, "a list of maps");
  return *v;
}

SaleStatus SaleView::status() const {
  const std::optional<ValueView> v = fields_.find("status");
  if (v && v->isString()) {
    if (const auto status = enumByName<SaleStatus>(v->text())) return *status;
  }
  std::string message = "Sale: \"status\" holds no SaleStatus name";
  message += v && v->isString() ? " (\"" + std::string(v->text()) + "\")" : " (found " + describe(v) + ")";
  throw RecordTypeError(message);
}

Sale SaleView::decode() const {
  const vorn::Value whole = fields_.value().decode();
  return Sale::fromJson(whole.asMap());
}

}  // namespace sorvanta
