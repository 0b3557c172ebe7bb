// FieldIndex: the keys of one box grouped by what one field of each record
// holds, in memory beside the box (a vorn::SecondaryIndex): made from the
// records at its first use, then kept current by every write to the box,
// this process's and the LAN's alike, and never stored.
//
// A local query asks it for the records that can pass a condition
// "field equals v" (the group of v) or a text search over the field (the
// groups whose text can contain the searched text), and reads those
// records only; every record it offers is still tested whole, so the index
// may give more records than pass, never fewer.
//
// A record goes into one group by its field's value (FieldGrouping), into
// no group when the field is absent or null (no equality and no non-empty
// search can select it), or among the loose records when the value is one
// that the groups cannot tell (a list, a map, a value that cannot be read):
// those are offered for every look-up. Each group and the loose records
// keep their nodes in key order.
#ifndef SORVANTA_DATA_FIELD_INDEX_H_
#define SORVANTA_DATA_FIELD_INDEX_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/box.h"
#include "store/secondary_index.h"
#include "store/value.h"
#include "store/value_view.h"

namespace sorvanta {

enum class FieldGrouping {
  // One group per value: texts by their characters, numbers by numeric
  // value (1 and 1.0 together), booleans by value.
  kExact,
  // Sale numbers: a number of the form checkout gives ("YYMMDD-" and three
  // letters or digits) goes into the group of its day; any other text into
  // its own group, as kExact does.
  kSaleNumberDay,
};

class FieldIndex : public vorn::SecondaryIndex {
 public:
  using Nodes = std::vector<const Node*>;

  // The records of one group, in key order. In the group of a day of sale
  // numbers, tails holds beside each record the three characters its
  // number ends with (the first in the low byte), so that a look-up tells
  // the day's numbers apart without reading the records.
  struct Group {
    Nodes nodes;
    std::vector<uint32_t> tails;
  };

  // The box's index of field, made and filled at its first use. Throws as
  // the box's reads do (a closed box).
  static FieldIndex& of(vorn::Box& box, std::string_view field, FieldGrouping grouping);

  // registry and order are the box's; they must outlive the index.
  FieldIndex(std::string field, FieldGrouping grouping, const vorn::AdapterRegistry& registry,
             const vorn::KeyOrder& order);

  // The group that a record whose field equals `value` belongs to; none
  // when the value cannot be grouped (null, a list, ...), so that the index
  // cannot answer for it.
  std::optional<std::string> groupOfValue(const vorn::Value& value) const;
  // Calls take with the records, in key order, of a group that can equal
  // `value` (whose group it is): the whole group as a span, or of a day's
  // group the records whose number ends as the value does.
  template <typename Take>
  void equalTo(const std::string& group, const vorn::Value& value, Take take) const {
    const auto it = groups_.find(group);
    if (it == groups_.end()) return;
    if (group.front() == 'd') {
      take(dayEqualTo(it->second, value.asString()));
    } else {
      take(std::span<const Node* const>(it->second.nodes));
    }
  }
  // The records whose field the groups cannot tell, in key order.
  std::span<const Node* const> loose() const { return loose_.nodes; }
  // Calls take(nodes) with the records, in key order, of every group that
  // can hold a field whose text form, lower-cased, contains `needle`
  // (lower-cased, not empty): a whole group as a span, of a day's group
  // the records whose numbers contain it. More may be given, never fewer.
  template <typename Take>
  void forEachContaining(std::string_view needle, Take take) const {
    for (const auto& [name, group] : groups_) {
      if (name.front() == 'd') {
        if (Nodes found = dayContaining(name, group, needle); !found.empty()) take(std::move(found));
      } else if (groupMayContain(name, needle)) {
        take(std::span<const Node* const>(group.nodes));
      }
    }
  }

  void build(const vorn::FrameList& frames) override;
  void added(const Node& node) override;
  void replaced(const Node& node, const vorn::StoredFrame& before) override;
  void removing(const Node& node) override;

 private:
  // Where a record goes: its group ("" for the loose records) and, in a
  // day's group, its number's tail.
  struct Place {
    std::string group;
    uint32_t tail = 0;
    friend bool operator==(const Place&, const Place&) = default;
  };

  // Nothing for none.
  std::optional<Place> placeOf(const vorn::EncodedValue& value) const;
  Group& groupAt(const std::string& place);
  void insert(const std::optional<Place>& place, const Node& node);
  void erase(const std::optional<Place>& place, const Node& node);
  bool groupMayContain(const std::string& group, std::string_view needle) const;
  Nodes dayContaining(const std::string& name, const Group& group, std::string_view needle) const;
  static Nodes dayEqualTo(const Group& group, std::string_view number);

  std::string field_;
  FieldGrouping grouping_;
  const vorn::AdapterRegistry& registry_;
  const vorn::KeyOrder& order_;
  std::unordered_map<std::string, Group> groups_;
  Group loose_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_FIELD_INDEX_H_
