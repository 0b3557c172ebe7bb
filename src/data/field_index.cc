#include "data/field_index.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "data/query_filters.h"
#include "store/key_order.h"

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

// A text that begins with a date "YYYY-MM-DD".
bool startsWithDate(std::string_view t) {
  if (t.size() < 10 || t[4] != '-' || t[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!isDigit(t[i])) return false;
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

// A group's name: its kind's letter, then its text.
std::string groupName(char kind, std::string_view text) {
  std::string name;
  name.reserve(text.size() + 1);
  name += kind;
  name.append(text);
  return name;
}

std::string textGroup(std::string_view text, FieldGrouping grouping) {
  if (grouping == FieldGrouping::kSaleNumberDay && isCheckoutSaleNumber(text)) {
    return groupName('d', text.substr(0, 6));
  }
  if (grouping == FieldGrouping::kDate && startsWithDate(text)) {
    return groupName('t', text.substr(0, 10));
  }
  return groupName('s', text);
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

bool isDayGroup(std::string_view group) { return !group.empty() && group.front() == 'd'; }
bool inDays(std::string_view group) {
  return !group.empty() && (group.front() == 'd' || group.front() == 't');
}

// The name a box knows the index of a field by.
std::string indexName(std::string_view field, FieldGrouping grouping) {
  const char* const kinds[] = {"", "/day", "/date"};
  std::string name = "field:";
  name.append(field).append(kinds[static_cast<int>(grouping)]);
  return name;
}

}  // namespace

const FieldIndex* FieldIndex::find(const vorn::Box& box, std::string_view field,
                                   FieldGrouping grouping) {
  return dynamic_cast<const FieldIndex*>(box.findSecondaryIndex(indexName(field, grouping)));
}

FieldIndex& FieldIndex::of(vorn::Box& box, std::string_view field, FieldGrouping grouping) {
  vorn::SecondaryIndex& index = box.secondaryIndex(indexName(field, grouping), [&] {
    return std::make_unique<FieldIndex>(std::string(field), grouping, box.adapters(),
                                        box.frames().compare());
  });
  return dynamic_cast<FieldIndex&>(index);
}

FieldIndex::FieldIndex(std::string field, FieldGrouping grouping,
                       const vorn::AdapterRegistry& registry, const vorn::KeyOrder& order)
    : field_(std::move(field)), grouping_(grouping), registry_(registry), order_(order) {}

bool FieldIndex::equalTo(const vorn::Value& value, NodeLists& out) const {
  const std::optional<std::string> group = scalarGroup(value, grouping_);
  if (!group) return false;
  if (inDays(*group)) {
    if (const auto it = days_.find(*group); it != days_.end()) {
      if (isDayGroup(*group)) {
        out.add(dayEqualTo(it->second, value.asString()));
      } else {
        out.add(std::span<const Node* const>(it->second.nodes));
      }
    }
  } else if (const auto it = groups_.find(*group); it != groups_.end()) {
    out.add(std::span<const Node* const>(it->second.nodes));
  }
  out.add(std::span<const Node* const>(loose_.nodes));
  return true;
}

void FieldIndex::containing(std::string_view needle, NodeLists& out) const {
  const TextNeedle prepared{std::string(needle)};
  for (const auto& [name, group] : groups_) {
    if (groupMayContain(name, prepared)) out.add(std::span<const Node* const>(group.nodes));
  }
  // A text of six digits or more can only be a day's digits: its day alone
  // is looked at.
  const bool pinned = grouping_ == FieldGrouping::kSaleNumberDay && needle.size() >= 6 &&
                      std::all_of(needle.begin(), needle.begin() + 6, isDigit);
  auto it = pinned ? days_.find(groupName('d', needle.substr(0, 6))) : days_.begin();
  for (; it != days_.end(); ++it) {
    const std::string_view name = it->first;
    if (isDayGroup(name)) {
      out.add(dayContaining(name.substr(1), it->second, needle));
    } else {
      out.add(std::span<const Node* const>(it->second.nodes));
    }
    if (pinned) break;
  }
  out.add(std::span<const Node* const>(loose_.nodes));
}

void FieldIndex::inRange(const std::optional<std::string>& low,
                         const std::optional<std::string>& high, NodeLists& out) const {
  // A date's times lie between its date and the next one: a date whose
  // ten characters sort before the low bound's first ten, or after the
  // high bound's, holds none within the bounds.
  auto it = days_.lower_bound(groupName('t', low ? std::string_view(*low).substr(0, 10) : ""));
  for (; it != days_.end() && it->first.front() == 't'; ++it) {
    if (high && vorn::compareUtf16Order(std::string_view(it->first).substr(1),
                                        std::string_view(*high).substr(0, 10)) > 0) {
      break;
    }
    out.add(std::span<const Node* const>(it->second.nodes));
  }
  for (const auto& [name, group] : groups_) {
    if (name.front() == 's') {
      const std::string_view text = std::string_view(name).substr(1);
      if ((low && vorn::compareUtf16Order(text, *low) < 0) ||
          (high && vorn::compareUtf16Order(text, *high) > 0)) {
        continue;
      }
    }
    out.add(std::span<const Node* const>(group.nodes));
  }
  out.add(std::span<const Node* const>(loose_.nodes));
}

bool FieldIndex::groupMayContain(const std::string& group, const TextNeedle& needle) const {
  if (group.front() == 's') return needle.inText(std::string_view(group).substr(1));
  // Numbers and booleans: their text forms are not kept.
  return true;
}

FieldIndex::Nodes FieldIndex::dayEqualTo(const Group& group, std::string_view number) {
  const uint32_t tail = tailOf(number);
  Nodes out;
  for (size_t i = 0; i < group.nodes.size(); ++i) {
    if (group.tails[i] == tail) out.push_back(group.nodes[i]);
  }
  return out;
}

FieldIndex::Nodes FieldIndex::dayContaining(std::string_view day, const Group& group,
                                            std::string_view needle) const {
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
  if (inDays(place)) return days_[place];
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
  const std::string& name = place->group;
  Group* g = &loose_;
  if (!name.empty()) {
    if (inDays(name)) {
      const auto it = days_.find(name);
      g = it == days_.end() ? nullptr : &it->second;
    } else {
      const auto it = groups_.find(name);
      g = it == groups_.end() ? nullptr : &it->second;
    }
    if (g == nullptr) throw std::logic_error("FieldIndex: the record's group is missing");
  }
  const auto at = std::lower_bound(g->nodes.begin(), g->nodes.end(), &node, [this](const Node* a, const Node* b) {
    return order_(a->key(), b->key()) < 0;
  });
  if (at == g->nodes.end() || *at != &node) throw std::logic_error("FieldIndex: the record is not in its group");
  const auto i = at - g->nodes.begin();
  g->nodes.erase(at);
  if (isDayGroup(name)) g->tails.erase(g->tails.begin() + i);
  if (g->nodes.empty() && !name.empty()) {
    if (inDays(name)) {
      days_.erase(name);
    } else {
      groups_.erase(name);
    }
  }
}

void FieldIndex::build(const vorn::FrameList& frames) {
  // Frames come in key order: each goes at the end of its list.
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    const Node* node = &it.node();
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
