// ProductSearchIndex: what a search of the products reads, for the local
// box "items", in memory beside the box (a vorn::SecondaryIndex, made at its
// first use and kept current by every write): for each product the texts
// that a search reads (name, SKU and barcode, lower-cased), whether it is
// active or a favourite and its category, held in two orders: the
// counter's (favourites first, then by name in UTF-16 code units, then by
// key) and the box's key order; and for every run of one, two and three
// bytes met in those texts the products that hold it.
//
// A search gives a page of products at a time. When the text's rarest run
// of three bytes (the whole text, when shorter) is held by few products,
// those are tested and put in order; otherwise the products are walked in
// order until the page is full. So the first screen of a search neither
// decodes nor sorts every product, whether the text is found almost
// everywhere or almost nowhere. A write that changes only what no search
// reads (a checkout's new stock) costs a look-up.
//
// Products whose stored map cannot make an Item (a name that is no text,
// say) are left out. Not thread-safe; the box's thread only.
#ifndef SORVANTA_DATA_PRODUCT_SEARCH_INDEX_H_
#define SORVANTA_DATA_PRODUCT_SEARCH_INDEX_H_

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

class ProductSearchIndex : public vorn::SecondaryIndex {
 public:
  // Where a search stands between two calls of next (or nextInKeyOrder):
  // every product up to the last one looked at, in the search's order, has
  // been dealt with. A cursor serves one of the two orders only.
  struct Cursor {
    uint64_t generation = 0;
    size_t next = 0;  // the place in the order to look at next, for that generation
    bool looked = false;
    bool favourite = false;
    std::string name;
    vorn::BoxKey key;
    bool atEnd = false;
  };

  // The index of the box "items" (made and filled at its first use).
  static ProductSearchIndex& of(vorn::Box& items);

  // registry and order are the box's; they must outlive the index.
  ProductSearchIndex(const vorn::AdapterRegistry& registry, const vorn::KeyOrder& order);

  // The counter's search: up to n active products of the category (none:
  // any) whose name, SKU or barcode contains needle (lower-cased, not
  // empty), in the counter's order after where the cursor stands, decoded;
  // the cursor moves on and says when no product is left. A product whose
  // map does not make an Item is skipped.
  std::vector<Item> next(std::string_view needle, const std::optional<std::string>& category,
                         Cursor& cursor, size_t n) const;

  // The back office's search: as next, but every product (active or not)
  // of any category, in the box's key order.
  std::vector<Item> nextInKeyOrder(std::string_view needle, Cursor& cursor, size_t n) const;

  // How many products (active or not) hold needle (lower-cased) in their
  // name, SKU or barcode; all of them for an empty needle.
  size_t countHolding(std::string_view needle) const;

  size_t size() const { return order_.size(); }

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
  using Slot = uint32_t;

  // The entry a stored product makes, its texts appended to the arena;
  // none for a value that makes no Item.
  std::optional<Entry> entryOf(const Node& node, const vorn::EncodedValue& value);
  std::string_view name(const Entry& e) const { return {arena_.data() + e.at, e.nameSize}; }
  // Which products a search gives.
  struct Filter {
    bool activeOnly = false;
    std::optional<int32_t> category;  // none: any
  };
  bool matches(const Entry& e, std::string_view needle, const Filter& filter) const;
  // Whether a comes before b in the counter's order.
  bool before(const Entry& a, const Entry& b) const;
  // -1, 0 or 1 as the entry comes before, is, or comes after the cursor's
  // product, in the counter's order or (byKey) in key order.
  int compareToCursor(const Entry& e, const Cursor& cursor, bool byKey) const;
  // The first place in the counter's order whose product does not come
  // before the product (favourite, name, key).
  size_t lowerBound(bool favourite, std::string_view name, const vorn::BoxKey& key) const;
  // The first place in key order whose key does not come before key.
  size_t lowerBoundByKey(const vorn::BoxKey& key) const;
  // The place after the cursor's product, in the order the search walks.
  size_t placeAfter(const Cursor& cursor, bool byKey) const;
  // The holders of the needle's two rarest runs of three bytes (of all of a
  // shorter needle; second is null then, or when there is one run); false
  // when some run is held by no product.
  bool holdersOf(std::string_view needle, const std::vector<Slot>*& rarest,
                 const std::vector<Slot>*& second) const;
  // A page of the search in the counter's order or (byKey) in key order.
  std::vector<Item> page(std::string_view needle, const Filter& filter, bool byKey, Cursor& cursor,
                         size_t n) const;
  // The index of a category id, added when new; -1 for none.
  int32_t categoryOf(const std::optional<std::string_view>& category);
  // The keys of the runs of one to three bytes of the entry's lower-cased
  // texts, each once.
  std::vector<uint32_t> gramsOf(const Entry& e) const;
  Slot store(const Entry& entry);
  void insert(const Entry& entry);
  void erase(const Node& node, const vorn::EncodedValue& value);
  // Copies the live texts into a new arena once most of it is dead.
  void compactArena();
  Item decode(const Entry& e) const;

  const vorn::AdapterRegistry& registry_;
  const vorn::KeyOrder& order_key_;
  std::vector<Entry> slots_;
  std::vector<Slot> freeSlots_;
  std::vector<Slot> order_;  // the live slots in the counter's order
  std::vector<Slot> byKey_;  // the same slots in the box's key order
  // A run of n bytes (n << 24 | b0 << 16 | b1 << 8 | b2, fewer bytes for
  // shorter runs) -> the slots whose texts hold it, ascending.
  std::unordered_map<uint32_t, std::vector<Slot>> grams_;
  std::string arena_;
  size_t deadBytes_ = 0;
  std::vector<std::string> categories_;
  std::unordered_map<std::string, int32_t> categoryIndex_;
  // Changes with every write, so that a cursor knows when to find its place
  // again.
  uint64_t generation_;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_PRODUCT_SEARCH_INDEX_H_
