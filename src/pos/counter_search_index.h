// CounterSearchIndex: the counter's view of the products of the local box
// "items", in memory beside the box (a vorn::SecondaryIndex, made at its
// first use and kept current by every write): for each product the texts
// that a search reads (name, SKU and barcode, lower-cased), whether it is
// active or a favourite and its category, held in the counter's order
// (favourites first, then by name in UTF-16 code units, then by key). A
// search walks the products in that order and stops once it has the rows
// the grid shows, so the first screen of a search over a large catalogue
// neither decodes nor sorts every product.
//
// Products whose stored map cannot make an Item (a name that is no text,
// say) are left out. Not thread-safe; the box's thread only.
#ifndef SORVANTA_POS_COUNTER_SEARCH_INDEX_H_
#define SORVANTA_POS_COUNTER_SEARCH_INDEX_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/catalog_records.h"
#include "store/box.h"
#include "store/secondary_index.h"

namespace sorvanta {

class CounterSearchIndex : public vorn::SecondaryIndex {
 public:
  // Where a walk through the products stands between two calls of next.
  struct Cursor {
    uint64_t generation = 0;
    size_t next = 0;  // the entry to look at next, for that generation
    // The order of the last product looked at, to find the place again
    // after the box changed.
    bool looked = false;
    bool favourite = false;
    std::string name;
    vorn::BoxKey key;
    bool atEnd = false;
  };

  // The index of the box "items" (made and filled at its first use).
  static CounterSearchIndex& of(vorn::Box& items);

  // registry and order are the box's; they must outlive the index.
  CounterSearchIndex(const vorn::AdapterRegistry& registry, const vorn::KeyOrder& order);

  // Up to n active products of the category (none: any) whose name, SKU
  // or barcode contains needle (lower-cased, not empty), in the counter's
  // order from where the cursor stands, decoded; the cursor moves past the
  // last product looked at and says when the walk reached the end. A
  // product whose map does not make an Item is skipped.
  std::vector<Item> next(std::string_view needle, const std::optional<std::string>& category,
                         Cursor& cursor, size_t n) const;

  size_t size() const { return entries_.size(); }

  void build(const vorn::FrameList& frames) override;
  void added(const Node& node) override;
  void replaced(const Node& node, const vorn::StoredFrame& before) override;
  void removing(const Node& node) override;

 private:
  struct Entry {
    const Node* node;
    uint32_t at;  // in arena_: the name as stored, then the lower-cased name, SKU and barcode
    uint32_t nameSize;
    uint32_t lowNameSize;
    uint32_t skuSize;
    uint32_t barcodeSize;
    int32_t category;  // in categories_; -1 for none
    bool active;
    bool favourite;
  };

  // The entry a stored product makes, its texts appended to the arena;
  // none for a value that makes no Item.
  std::optional<Entry> entryOf(const Node& node, const vorn::EncodedValue& value);
  std::string_view name(const Entry& e) const { return {arena_.data() + e.at, e.nameSize}; }
  bool contains(const Entry& e, std::string_view needle) const;
  // Whether a comes before b in the counter's order.
  bool before(const Entry& a, const Entry& b) const;
  // The first entry that does not come before the product (favourite,
  // name, key).
  size_t lowerBound(bool favourite, std::string_view name, const vorn::BoxKey& key) const;
  void insert(const Entry& entry);
  void erase(const Node& node, const vorn::EncodedValue& value);
  // Copies the live texts into a new arena once most of it is dead.
  void compactArena();

  const vorn::AdapterRegistry& registry_;
  const vorn::KeyOrder& order_;
  std::vector<Entry> entries_;
  std::string arena_;
  size_t deadBytes_ = 0;
  std::vector<std::string> categories_;
  std::unordered_map<std::string, int32_t> categoryIndex_;
  // Counts the changes, so that a cursor knows when to find its place again.
  uint64_t generation_ = 1;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_COUNTER_SEARCH_INDEX_H_
