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

// The three characters a sale number of checkout's form ends with.
uint32_t tailOf(std::string_view number) {
  return uint32_t{static_cast<uint8_t>(number[7])} | uint32_t{static_cast<uint8_t>(number[8])} << 8 |
         uint32_t{static_cast<uint8_t>(number[9])} << 16;
}

bool isDayGroup(const std::string& group) { return !group.empty() && group.front() == 'd'; }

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

FieldIndex::Nodes FieldIndex::dayEqualTo(const Group& group, std::string_view number) {
  const uint32_t tail = tailOf(number);
  Nodes out;
  for (size_t i = 0; i < group.nodes.size(); ++i) {
    if (group.tails[i] == tail) out.push_back(group.nodes[i]);
  }
  return out;
}

bool FieldIndex::groupMayContain(const std::string& group, std::string_view needle) const {
  if (group.front() == 's') return textContainsLowered(std::string_view(group).substr(1), needle);
  // Numbers and booleans: their text forms are not kept.
  return true;
}

FieldIndex::Nodes FieldIndex::dayContaining(const std::string& name, const Group& group,
                                            std::string_view needle) const {
  const std::string_view day = std::string_view(name).substr(1);
  Nodes out;
  if (!dayMayContain(day, needle)) return out;
  char number[10];
  std::memcpy(number, day.data(), 6);
  number[6] = '-';
  for (size_t i = 0; i < group.nodes.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      const auto c = static_cast<char>((group.tails[i] >> (8 * k)) & 0xFF);
      number[7 + k] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    }
    if (std::string_view(number, 10).find(needle) != std::string_view::npos) out.push_back(group.nodes[i]);
  }
  return out;
}

std::optional<FieldIndex::Place> FieldIndex::placeOf(const vorn::EncodedValue& value) const {
  try {
    const vorn::ValueView record = value.view(registry_);
    // A value that is no map fails the query that offers it: every look-up
    // offers it.
    if (!record.isMap()) return Place{};
    const std::optional<vorn::ValueView> field = record.find(field_);
    if (!field || field->isNull()) return std::nullopt;
    if (field->isString()) {
      Place place{textGroup(field->text(), grouping_)};
      if (isDayGroup(place.group)) place.tail = tailOf(field->text());
      return place;
    }
    switch (field->typeId()) {
      case vorn::ValueView::kInt:
      case vorn::ValueView::kDouble:
      case vorn::ValueView::kBool:
        return Place{*scalarGroup(field->decode(), grouping_)};
      default:
        return Place{};
    }
  } catch (...) {
    // A value that cannot be read fails whatever look-up reaches it.
    return Place{};
  }
}

FieldIndex::Group& FieldIndex::groupAt(const std::string& place) {
  if (place.empty()) return loose_;
  return groups_[place];
}

void FieldIndex::insert(const std::optional<Place>& place, const Node& node) {
  if (!place) return;
  Group& g = groupAt(place->group);
  const bool day = isDayGroup(place->group);
  if (g.nodes.empty() || order_(g.nodes.back()->key(), node.key()) < 0) {
    g.nodes.push_back(&node);
    if (day) g.tails.push_back(place->tail);
    return;
  }
  const auto at = std::lower_bound(g.nodes.begin(), g.nodes.end(), &node, [this](const Node* a, const Node* b) {
    return order_(a->key(), b->key()) < 0;
  });
  const auto i = at - g.nodes.begin();
  g.nodes.insert(at, &node);
  if (day) g.tails.insert(g.tails.begin() + i, place->tail);
}

void FieldIndex::erase(const std::optional<Place>& place, const Node& node) {
  if (!place) return;
  Group* g = &loose_;
  std::unordered_map<std::string, Group>::iterator group;
  if (!place->group.empty()) {
    group = groups_.find(place->group);
    if (group == groups_.end()) throw std::logic_error("FieldIndex: the record's group is missing");
    g = &group->second;
  }
  const auto at = std::lower_bound(g->nodes.begin(), g->nodes.end(), &node, [this](const Node* a, const Node* b) {
    return order_(a->key(), b->key()) < 0;
  });
  if (at == g->nodes.end() || *at != &node) throw std::logic_error("FieldIndex: the record is not in its group");
  const auto i = at - g->nodes.begin();
  g->nodes.erase(at);
  if (isDayGroup(place->group)) g->tails.erase(g->tails.begin() + i);
  if (g->nodes.empty() && !place->group.empty()) groups_.erase(group);
}

void FieldIndex::build(const vorn::FrameList& frames) {
  for (const Node* node = frames.first(); node != nullptr; node = node->next(0)) {
    // Frames come in key order: each goes at the end of its list.
    insert(placeOf(node->value().value), *node);
  }
}

void FieldIndex::added(const Node& node) { insert(placeOf(node.value().value), node); }

void FieldIndex::replaced(const Node& node, const vorn::StoredFrame& before) {
  const std::optional<Place> was = placeOf(before.value);
  const std::optional<Place> now = placeOf(node.value().value);
  if (was == now) return;
  erase(was, node);
  insert(now, node);
}

void FieldIndex::removing(const Node& node) { erase(placeOf(node.value().value), node); }

}  // namespace sorvanta
