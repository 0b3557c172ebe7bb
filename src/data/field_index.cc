#include "data/field_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "data/query_filters.h"

namespace sorvanta {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isLetterOrDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "YYMMDD-XXX": six digits, "-", three ASCII letters or digits.
bool isCheckoutSaleNumber(std::string_view t) {
  if (t.size() != 10 || t[6] != '-') return false;
  for (size_t i = 0; i < 6; ++i) {
    if (!isDigit(t[i])) return false;
  }
  for (size_t i = 7; i < 10; ++i) {
    if (!isLetterOrDigit(t[i])) return false;
  }
  return true;
}

// Whether some lower-cased sale number of the day `day` (six digits), of
// the form checkout gives, contains needle: needle must fit, at some place,
// the day's digits, the "-" and three lower-case letters or digits.
bool dayMayContain(std::string_view day, std::string_view needle) {
  constexpr size_t kLength = 10;
  if (needle.size() > kLength) return false;
  for (size_t start = 0; start + needle.size() <= kLength; ++start) {
    bool fits = true;
    for (size_t i = 0; fits && i < needle.size(); ++i) {
      const size_t at = start + i;
      const char c = needle[i];
      if (at < 6) {
        fits = c == day[at];
      } else if (at == 6) {
        fits = c == '-';
      } else {
        fits = isDigit(c) || (c >= 'a' && c <= 'z');
      }
    }
    if (fits) return true;
  }
  return false;
}

std::string textGroup(std::string_view text, FieldGrouping grouping) {
  if (grouping == FieldGrouping::kSaleNumberDay && isCheckoutSaleNumber(text)) {
    return "d" + std::string(text.substr(0, 6));
  }
  return "s" + std::string(text);
}

// Equal numbers, integer or real, meet in one group.
std::string numberGroup(double d) {
  if (d == 0) d = 0.0;  // -0.0 equals 0.0
  const auto bits = std::bit_cast<uint64_t>(d);
  std::string out(9, 'n');
  std::memcpy(out.data() + 1, &bits, 8);
  return out;
}

// The group of a scalar value; none for null and for the kinds the groups
// do not tell.
std::optional<std::string> scalarGroup(const vorn::Value& v, FieldGrouping grouping) {
  switch (v.kind()) {
    case vorn::Value::Kind::kString:
      return textGroup(v.asString(), grouping);
    case vorn::Value::Kind::kInt:
      return numberGroup(static_cast<double>(v.asInt()));
    case vorn::Value::Kind::kDouble:
      return numberGroup(v.asDouble());
    case vorn::Value::Kind::kBool:
      return std::string(v.asBool() ? "b1" : "b0");
    default:
      return std::nullopt;
  }
}

// The loose records' place.
const std::string kLoose;

}  // namespace

FieldIndex& FieldIndex::of(vorn::Box& box, std::string_view field, FieldGrouping grouping) {
  std::string name = "field:" + std::string(field);
  if (grouping == FieldGrouping::kSaleNumberDay) name += "/day";
  vorn::SecondaryIndex& index = box.secondaryIndex(name, [&] {
    return std::make_unique<FieldIndex>(std::string(field), grouping, box.adapters(),
                                        box.frames().compare());
  });
  return dynamic_cast<FieldIndex&>(index);
}

FieldIndex::FieldIndex(std::string field, FieldGrouping grouping,
                       const vorn::AdapterRegistry& registry, const vorn::KeyOrder& order)
    : field_(std::move(field)), grouping_(grouping), registry_(registry), order_(order) {}

std::optional<std::string> FieldIndex::groupOfValue(const vorn::Value& value) const {
  return scalarGroup(value, grouping_);
}

std::span<const FieldIndex::Node* const> FieldIndex::group(const std::string& group) const {
  const auto it = groups_.find(group);
  if (it == groups_.end()) return {};
  return it->second;
}

bool FieldIndex::groupMayContain(const std::string& group, std::string_view needle) const {
  const std::string_view rest = std::string_view(group).substr(1);
  switch (group.front()) {
    case 's':
      return textContainsLowered(rest, needle);
    case 'd':
      return dayMayContain(rest, needle);
    default:
      // Numbers and booleans: their text forms are not kept.
      return true;
  }
}

std::optional<std::string> FieldIndex::placeOf(const vorn::EncodedValue& value) const {
  try {
    const vorn::ValueView record = value.view(registry_);
    // A value that is no map fails the query that offers it: every look-up
    // offers it.
    if (!record.isMap()) return kLoose;
    const std::optional<vorn::ValueView> field = record.find(field_);
    if (!field || field->isNull()) return std::nullopt;
    if (field->isString()) return textGroup(field->text(), grouping_);
    switch (field->typeId()) {
      case vorn::ValueView::kInt:
      case vorn::ValueView::kDouble:
      case vorn::ValueView::kBool:
        return scalarGroup(field->decode(), grouping_);
      default:
        return kLoose;
    }
  } catch (...) {
    // A value that cannot be read fails whatever look-up reaches it.
    return kLoose;
  }
}

FieldIndex::Nodes* FieldIndex::listOf(const std::string& place) {
  if (place.empty()) return &loose_;
  return &groups_[place];
}

void FieldIndex::insert(const std::optional<std::string>& place, const Node& node) {
  if (!place) return;
  Nodes& nodes = *listOf(*place);
  if (nodes.empty() || order_(nodes.back()->key(), node.key()) < 0) {
    nodes.push_back(&node);
    return;
  }
  const auto at = std::lower_bound(nodes.begin(), nodes.end(), &node, [this](const Node* a, const Node* b) {
    return order_(a->key(), b->key()) < 0;
  });
  nodes.insert(at, &node);
}

void FieldIndex::erase(const std::optional<std::string>& place, const Node& node) {
  if (!place) return;
  Nodes* nodes = &loose_;
  std::unordered_map<std::string, Nodes>::iterator group;
  if (!place->empty()) {
    group = groups_.find(*place);
    if (group == groups_.end()) throw std::logic_error("FieldIndex: the record's group is missing");
    nodes = &group->second;
  }
  const auto at = std::lower_bound(nodes->begin(), nodes->end(), &node, [this](const Node* a, const Node* b) {
    return order_(a->key(), b->key()) < 0;
  });
  if (at == nodes->end() || *at != &node) throw std::logic_error("FieldIndex: the record is not in its group");
  nodes->erase(at);
  if (nodes->empty() && !place->empty()) groups_.erase(group);
}

void FieldIndex::build(const vorn::FrameList& frames) {
  for (const Node* node = frames.first(); node != nullptr; node = node->next(0)) {
    // Frames come in key order: each goes at the end of its list.
    if (const std::optional<std::string> place = placeOf(node->value().value)) {
      listOf(*place)->push_back(node);
    }
  }
}

void FieldIndex::added(const Node& node) { insert(placeOf(node.value().value), node); }

void FieldIndex::replaced(const Node& node, const vorn::StoredFrame& before) {
  std::optional<std::string> was = placeOf(before.value);
  std::optional<std::string> now = placeOf(node.value().value);
  if (was == now) return;
  erase(was, node);
  insert(now, node);
}

void FieldIndex::removing(const Node& node) { erase(placeOf(node.value().value), node); }

}  // namespace sorvanta
