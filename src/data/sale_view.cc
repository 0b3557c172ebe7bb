#include "data/sale_view.h"

#include <cstdint>
#include <span>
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

// What a field of a stored sale must hold for the reads of SaleView,
// SaleLineView and PaymentView to succeed.
enum class SaleRule : uint8_t {
  kText,
  kOptionalText,
  kNumber,
  kOptionalNumber,
  kInteger,
  kStatus,
  kLines,
  kPayments
};

struct SaleFieldRule {
  std::string_view key;
  SaleRule rule;
};

constexpr SaleFieldRule kSaleRules[] = {
    {"id", SaleRule::kText},
    {"saleNumber", SaleRule::kText},
    {"originalSaleNumber", SaleRule::kOptionalText},
    {"shiftId", SaleRule::kText},
    {"userId", SaleRule::kText},
    {"userName", SaleRule::kText},
    {"customerId", SaleRule::kOptionalText},
    {"customerName", SaleRule::kOptionalText},
    {"posId", SaleRule::kOptionalText},
    {"posName", SaleRule::kOptionalText},
    {"status", SaleRule::kStatus},
    {"subtotal", SaleRule::kNumber},
    {"discountTotal", SaleRule::kNumber},
    {"taxTotal", SaleRule::kNumber},
    {"total", SaleRule::kNumber},
    {"createdAt", SaleRule::kText},
    {"items", SaleRule::kLines},
    {"payments", SaleRule::kPayments},
};
constexpr SaleFieldRule kLineRules[] = {
    {"productId", SaleRule::kText},
    {"itemName", SaleRule::kText},
    {"price", SaleRule::kNumber},
    {"quantity", SaleRule::kInteger},
    {"discountAmount", SaleRule::kNumber},
    {"taxAmount", SaleRule::kNumber},
    {"fractionQty", SaleRule::kOptionalNumber},
};
constexpr SaleFieldRule kPaymentRules[] = {
    {"type", SaleRule::kText}, {"name", SaleRule::kText}, {"amount", SaleRule::kNumber}};

void checkSaleMap(const ValueView& map, std::string_view record,
                  std::span<const SaleFieldRule> rules);

// Whether v (not none) holds what rule asks; the lists' items are checked
// too.
bool saleFieldHolds(const ValueView& v, SaleRule rule) {
  switch (rule) {
    case SaleRule::kText:
    case SaleRule::kOptionalText:
      return v.isString();
    case SaleRule::kNumber:
    case SaleRule::kOptionalNumber:
      return isNumber(v);
    case SaleRule::kInteger:
      return v.typeId() == ValueView::kInt;
    case SaleRule::kStatus:
      return v.isString() && enumByName<SaleStatus>(v.text()).has_value();
    case SaleRule::kLines:
    case SaleRule::kPayments:
      if (!v.isList()) return false;
      v.forEachItem([rule](const ValueView& item) {
        if (rule == SaleRule::kLines)
          checkSaleMap(item, "SaleItem", kLineRules);
        else
          checkSaleMap(item, "PaymentSummary", kPaymentRules);
        return true;
      });
      return true;
  }
  return false;
}

// Throws the error of the read that rule's field of fields fails.
[[noreturn]] void failSaleRead(const StoredFields& fields, const SaleFieldRule& rule) {
  switch (rule.rule) {
    case SaleRule::kText:
      fields.text(rule.key);
      break;
    case SaleRule::kOptionalText:
      fields.optionalText(rule.key);
      break;
    case SaleRule::kNumber:
      fields.number(rule.key);
      break;
    case SaleRule::kOptionalNumber:
      fields.optionalNumber(rule.key);
      break;
    case SaleRule::kInteger:
      fields.integer(rule.key);
      break;
    case SaleRule::kStatus:
      SaleView(fields.value()).status();
      break;
    case SaleRule::kLines:
      fields.forEachMap(rule.key, "SaleItem", [](const StoredFields&) {});
      break;
    case SaleRule::kPayments:
      fields.forEachMap(rule.key, "PaymentSummary", [](const StoredFields&) {});
      break;
  }
  throw RecordTypeError(std::string(rule.key) + " cannot be read");  // not reached
}

// Throws what the reads of map's fields would: one pass over its entries,
// the first entry of each key counting, as the reads find it.
void checkSaleMap(const ValueView& map, std::string_view record,
                  std::span<const SaleFieldRule> rules) {
  const StoredFields fields(map, record);
  uint32_t seen = 0;     // rules whose key was met
  uint32_t present = 0;  // of those, the ones not none
  map.forEachEntry([&](const ValueView& key, const ValueView& value) {
    if (!key.isString()) return true;
    const std::string_view name = key.text();
    for (size_t i = 0; i < rules.size(); ++i) {
      if (rules[i].key != name) continue;
      const uint32_t bit = 1u << i;
      if ((seen & bit) != 0) return true;
      seen |= bit;
      if (value.isNull()) return true;
      present |= bit;
      if (!saleFieldHolds(value, rules[i].rule)) failSaleRead(fields, rules[i]);
      return true;
    }
    return true;
  });
  for (size_t i = 0; i < rules.size(); ++i) {
    const bool optional =
        rules[i].rule == SaleRule::kOptionalText || rules[i].rule == SaleRule::kOptionalNumber;
    if (!optional && (present & (1u << i)) == 0) failSaleRead(fields, rules[i]);
  }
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

void SaleView::check() const { checkSaleMap(fields_.value(), "Sale", kSaleRules); }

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
