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
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/query_filters.h"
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
  // Times as the records write them ("YYYY-MM-DD" and the time of day): a
  // time goes into the group of its date; any other text into its own.
  kDate,
};

// Lists of records, each in key order, that together hold every record a
// look-up can select: spans of an index's own lists (valid until the box
// is next written to), or lists made for the look-up.
struct NodeLists {
  using Node = vorn::FrameList::Node;
  size_t count = 0;
  std::vector<std::span<const Node* const>> spans;
  std::vector<std::unique_ptr<std::vector<const Node*>>> made;

  void add(std::span<const Node* const> nodes) {
    if (nodes.empty()) return;
    count += nodes.size();
    spans.push_back(nodes);
  }
  void add(std::vector<const Node*> nodes) {
    if (nodes.empty()) return;
    made.push_back(std::make_unique<std::vector<const Node*>>(std::move(nodes)));
    add(std::span<const Node* const>(*made.back()));
  }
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
  // The same when it is made already; nullptr otherwise.
  static const FieldIndex* find(const vorn::Box& box, std::string_view field, FieldGrouping grouping);

  // registry and order are the box's; they must outlive the index.
  FieldIndex(std::string field, FieldGrouping grouping, const vorn::AdapterRegistry& registry,
             const vorn::KeyOrder& order);

  // Adds to out the records that can hold a field equal to `value`, the
  // loose ones included; false (adding nothing) when the value cannot be
  // grouped (null, a list, ...), so that the index cannot answer for it.
  bool equalTo(const vorn::Value& value, NodeLists& out) const;
  // Adds to out the records that can hold a field whose text form,
  // lower-cased, contains `needle` (lower-cased, not empty), the loose
  // ones included.
  void containing(std::string_view needle, NodeLists& out) const;
  // Adds to out the records that can hold a field within the text bounds
  // (both included; none: unbounded), the loose ones included. Meant for
  // a kDate index, whose dates it reads as a range.
  void inRange(const std::optional<std::string>& low, const std::optional<std::string>& high,
               NodeLists& out) const;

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
  bool groupMayContain(const std::string& group, const TextNeedle& needle) const;
  Nodes dayContaining(std::string_view day, const Group& group, std::string_view needle) const;
  static Nodes dayEqualTo(const Group& group, std::string_view number);

  std::string field_;
  FieldGrouping grouping_;
  const vorn::AdapterRegistry& registry_;
  const vorn::KeyOrder& order_;
  // The groups of a whole value ("s" texts, "n" numbers, "b" booleans).
  std::unordered_map<std::string, Group> groups_;
  // The groups of a day ("d" and six digits) or a date ("t" and
  // "YYYY-MM-DD"), in order.
  std::map<std::string, Group, std::less<>> days_;
  Group loose_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_FIELD_INDEX_H_
