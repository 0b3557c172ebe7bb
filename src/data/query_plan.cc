#include "data/query_plan.h"

#include <algorithm>
#include <array>
#include <memory>
#include <queue>

#include "data/key_time_range.h"
#include "data/value_order.h"
#include "store/key_order.h"

namespace sorvanta {
namespace {

using Node = vorn::FrameList::Node;
using Span = std::span<const Node* const>;

constexpr FieldGrouping kExact = FieldGrouping::kExact;

constexpr std::array kSales = {
    IndexedField{"createdAt", FieldGrouping::kDate},
    IndexedField{"userId", kExact},     IndexedField{"shiftId", kExact},
    IndexedField{"customerId", kExact}, IndexedField{"status", kExact},
    IndexedField{"saleNumber", FieldGrouping::kSaleNumberDay},
    IndexedField{"originalSaleNumber", FieldGrouping::kSaleNumberDay},
    IndexedField{"userName", kExact},   IndexedField{"refundShiftId", kExact}};
constexpr std::array kItems = {IndexedField{"barcode", kExact}, IndexedField{"sku", kExact},
                               IndexedField{"categoryId", kExact}};
constexpr std::array kInventory = {IndexedField{"itemId", kExact}};
constexpr std::array kCustomers = {IndexedField{"phone", kExact}};
constexpr std::array kUsers = {IndexedField{"pincode", kExact}};
constexpr std::array kShifts = {IndexedField{"userId", kExact}};
constexpr std::array kCashMovements = {IndexedField{"shiftId", kExact}};

const IndexedField* indexedField(std::string_view box, std::string_view field) {
  for (const IndexedField& f : indexedFields(box)) {
    if (f.field == field) return &f;
  }
  return nullptr;
}

using Source = NodeLists;

// The box's index of the field: made at its first use when `make`, else
// only when made already (nullptr otherwise).
const FieldIndex* indexOf(vorn::Box& box, const IndexedField& f, bool make) {
  return make ? &FieldIndex::of(box, f.field, f.grouping) : FieldIndex::find(box, f.field, f.grouping);
}

std::optional<Source> equalitySource(const FieldFilter& condition, vorn::Box& box, bool make) {
  if (condition.isNull || condition.isEqualTo.isNull()) return std::nullopt;
  const IndexedField* f = indexedField(box.name(), condition.field);
  if (f == nullptr) return std::nullopt;
  const FieldIndex* index = indexOf(box, *f, make);
  Source source;
  if (index == nullptr || !index->equalTo(condition.isEqualTo, source)) return std::nullopt;
  return source;
}

std::optional<Source> searchSource(const TextSearchFilter& search, vorn::Box& box, bool make) {
  const std::string needle = lowerText(search.query);
  // An empty text matches records without the field too.
  if (needle.empty()) return std::nullopt;
  std::vector<const FieldIndex*> indexes;
  for (const std::string& field : search.fields) {
    const IndexedField* f = indexedField(box.name(), field);
    if (f == nullptr) return std::nullopt;
    indexes.push_back(indexOf(box, *f, make));
    if (indexes.back() == nullptr) return std::nullopt;
  }
  Source source;
  for (const FieldIndex* index : indexes) index->containing(needle, source);
  return source;
}

// Whether the index of a dated field can give fewer than half of the
// records that the query reads without it. A query over the creation time
// of records whose keys are made with it reads the record ids of its
// period widened by the margin on both sides (key_time_range.h); the index
// gives the whole dates of the period, which are fewer than half of that
// only for a period bounded on both sides and shorter than the margin. A
// longer period (a report's month or year) is read by its keys alone, so
// that only the part of the box file that holds the period is read, and
// the index (one pass over every record) is not made for it.
bool dateIndexMayNarrow(const Query& query, const IndexedField& f, const vorn::Box& box,
                        const std::optional<std::string>& low, const std::optional<std::string>& high) {
  if (query.keyTimeFieldName() != f.field || !box.hasDefaultKeyOrder() || !creationKeyRange(query)) {
    return true;
  }
  const std::optional<int64_t> from = low ? creationTextSeconds(*low) : std::nullopt;
  const std::optional<int64_t> to = high ? creationTextSeconds(*high) : std::nullopt;
  if (!from || !to) return false;
  constexpr int64_t kDay = 86400;
  const int64_t period = std::max<int64_t>(0, *to - *from);
  return 2 * (period + kDay) < period + 2 * kKeyTimeMarginSeconds;
}

// The records that the text bounds of the query's conditions on a dated
// field can let through (a bound of another kind bounds nothing here; the
// query tests it).
std::optional<Source> rangeSource(const Query& query, const IndexedField& f, vorn::Box& box,
                                  bool make) {
  std::optional<std::string> low, high;
  bool bounded = false;
  const auto raise = [&](const vorn::Value& v) {
    if (!v.isString()) return;
    if (!low || vorn::compareUtf16Order(v.asString(), *low) > 0) low = v.asString();
    bounded = true;
  };
  const auto lower = [&](const vorn::Value& v) {
    if (!v.isString()) return;
    if (!high || vorn::compareUtf16Order(v.asString(), *high) < 0) high = v.asString();
    bounded = true;
  };
  for (const FieldFilter& c : query.conditions()) {
    if (c.field != f.field || c.isNull) continue;
    raise(c.isGreaterThan);
    raise(c.isGreaterThanOrEqualTo);
    lower(c.isLessThan);
    lower(c.isLessThanOrEqualTo);
  }
  if (!bounded) return std::nullopt;
  const FieldIndex* index = indexOf(box, f, make && dateIndexMayNarrow(query, f, box, low, high));
  if (index == nullptr) return std::nullopt;
  Source source;
  index->inRange(low, high, source);
  return source;
}

// The spans' records in key order, each once.
Candidates merged(Source& source, const vorn::KeyOrder& order) {
  if (source.spans.empty()) return Candidates(FrameNodes());
  if (source.spans.size() == 1) {
    if (!source.made.empty()) return Candidates(std::move(*source.made.front()));
    return Candidates(source.spans.front());
  }
  FrameNodes out;
  out.reserve(source.count);
  struct Head {
    Span::iterator at, end;
  };
  const auto later = [&order](const Head& a, const Head& b) {
    return order((*a.at)->key(), (*b.at)->key()) > 0;
  };
  std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
  for (const Span& span : source.spans) heads.push(Head{span.begin(), span.end()});
  while (!heads.empty()) {
    Head head = heads.top();
    heads.pop();
    if (out.empty() || out.back() != *head.at) out.push_back(*head.at);
    if (++head.at != head.end) heads.push(head);
  }
  return Candidates(std::move(out));
}

}  // namespace

std::span<const IndexedField> indexedFields(std::string_view box) {
  if (box == "sales") return kSales;
  if (box == "items") return kItems;
  if (box == "inventory") return kInventory;
  if (box == "customers") return kCustomers;
  if (box == "users") return kUsers;
  if (box == "shifts") return kShifts;
  if (box == "cash_movements") return kCashMovements;
  return {};
}

std::optional<Candidates> indexedCandidates(const Query& query, vorn::Box& box,
                                            size_t fewerThan, bool makeIndexes) {
  if (indexedFields(box.name()).empty()) return std::nullopt;
  std::optional<Source> best;
  const auto consider = [&](std::optional<Source> source) {
    if (source && source->count < fewerThan && (!best || source->count < best->count)) {
      best = std::move(source);
    }
  };
  for (const FieldFilter& condition : query.conditions()) {
    consider(equalitySource(condition, box, makeIndexes));
  }
  for (const TextSearchFilter& search : query.contains()) {
    consider(searchSource(search, box, makeIndexes));
  }
  for (const IndexedField& f : indexedFields(box.name())) {
    if (f.grouping == FieldGrouping::kDate) consider(rangeSource(query, f, box, makeIndexes));
  }
  if (!best) return std::nullopt;
  return merged(*best, box.frames().compare());
}

}  // namespace sorvanta
