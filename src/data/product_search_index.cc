#include "data/product_search_index.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "data/box_names.h"
#include "data/query.h"
#include "data/unreadable_records.h"
#include "data/value_order.h"
#include "store/key_order.h"

namespace sorvanta {
namespace {

using vorn::ValueView;

// Generations are drawn from one counter, so that a cursor of an index
// that went with its box never matches the generation of a later one.
uint64_t nextGeneration() {
  static uint64_t last = 0;
  return ++last;
}

// What the counter reads of a stored product, as views of its bytes.
struct Product {
  std::string_view name;
  std::string_view sku;
  std::string_view barcode;
  std::optional<std::string_view> category;
  bool active = false;
  bool favourite = false;
};

// A text or none; false for a value of another kind, which makes no Item.
bool optionalText(const std::optional<ValueView>& v, std::optional<std::string_view>& out) {
  if (!v || v->isNull()) return true;
  if (!v->isString()) return false;
  out = v->text();
  return true;
}

std::optional<bool> boolOf(const std::optional<ValueView>& v) {
  if (!v || v->typeId() != ValueView::kBool) return std::nullopt;
  return v->decode().asBool();
}

// The product's fields by Item::fromJson's rules for them; none when they
// make no Item.
std::optional<Product> productOf(const vorn::EncodedValue& value,
                                 const vorn::AdapterRegistry& registry) {
  static constexpr std::array<std::string_view, 6> kFields = {
      "name", "sku", "barcode", "categoryId", "isActive", "isFavorite"};
  try {
    const ValueView item = value.view(registry);
    if (!item.isMap()) return std::nullopt;
    std::array<std::optional<ValueView>, kFields.size()> found;
    item.findAll(kFields, found);
    if (!found[0] || !found[0]->isString()) return std::nullopt;
    Product p;
    p.name = found[0]->text();
    std::optional<std::string_view> sku, barcode;
    if (!optionalText(found[1], sku) || !optionalText(found[2], barcode) ||
        !optionalText(found[3], p.category)) {
      return std::nullopt;
    }
    p.sku = sku.value_or("");
    p.barcode = barcode.value_or("");
    const std::optional<bool> active = boolOf(found[4]);
    if (!active) return std::nullopt;
    p.active = *active;
    if (found[5] && !found[5]->isNull()) {
      const std::optional<bool> favourite = boolOf(found[5]);
      if (!favourite) return std::nullopt;
      p.favourite = *favourite;
    }
    return p;
  } catch (...) {
    return std::nullopt;
  }
}

// The n bytes of text at i (n from 1 to 3) as one key, n included.
uint32_t gramAt(std::string_view text, size_t i, size_t n) {
  uint32_t key = static_cast<uint32_t>(n) << 24;
  for (size_t k = 0; k < n; ++k) key |= uint32_t{static_cast<uint8_t>(text[i + k])} << (8 * (n - 1 - k));
  return key;
}

// -1, 0 or 1 as the product (favourite, name, key) comes before, is, or
// comes after the other in the counter's order.
int compareOrder(bool favourite, std::string_view name, const vorn::BoxKey& key, bool otherFavourite,
                 std::string_view otherName, const vorn::BoxKey& otherKey, const vorn::KeyOrder& keys) {
  if (favourite != otherFavourite) return favourite ? -1 : 1;
  if (const int c = vorn::compareUtf16Order(name, otherName); c != 0) return c;
  return keys(key, otherKey);
}

}  // namespace

ProductSearchIndex& ProductSearchIndex::of(vorn::Box& items) {
  vorn::SecondaryIndex& index = items.secondaryIndex("products:search", [&] {
    return std::make_unique<ProductSearchIndex>(items.adapters(), items.frames().compare());
  });
  return dynamic_cast<ProductSearchIndex&>(index);
}

ProductSearchIndex::ProductSearchIndex(const vorn::AdapterRegistry& registry,
                                       const vorn::KeyOrder& order)
    : registry_(registry), order_key_(order), generation_(nextGeneration()) {}

std::optional<ProductSearchIndex::Entry> ProductSearchIndex::entryOf(
    const Node& node, const vorn::EncodedValue& value) {
  const std::optional<Product> p = productOf(value, registry_);
  if (!p) return std::nullopt;
  Entry e{};
  e.node = &node;
  e.at = static_cast<uint32_t>(arena_.size());
  e.active = p->active;
  e.favourite = p->favourite;
  e.category = categoryOf(p->category);
  const std::string lowName = lowerText(p->name);
  const std::string lowSku = lowerText(p->sku);
  const std::string lowBarcode = lowerText(p->barcode);
  e.nameSize = static_cast<uint32_t>(p->name.size());
  e.lowNameSize = static_cast<uint32_t>(lowName.size());
  e.skuSize = static_cast<uint32_t>(lowSku.size());
  e.barcodeSize = static_cast<uint32_t>(lowBarcode.size());
  arena_.append(p->name).append(lowName).append(lowSku).append(lowBarcode);
  return e;
}

int32_t ProductSearchIndex::categoryOf(const std::optional<std::string_view>& category) {
  if (!category) return -1;
  const auto [it, added] =
      categoryIndex_.try_emplace(std::string(*category), static_cast<int32_t>(categories_.size()));
  if (added) categories_.emplace_back(*category);
  return it->second;
}

bool ProductSearchIndex::matches(const Entry& e, std::string_view needle,
                                 const Filter& filter) const {
  if ((filter.activeOnly && !e.active) || (filter.category && e.category != *filter.category)) {
    return false;
  }
  // The three texts lie one after the other: one pass over all of them,
  // a find counting only when it lies within one text.
  const std::string_view texts(arena_.data() + e.at + e.nameSize,
                               size_t{e.lowNameSize} + e.skuSize + e.barcodeSize);
  const size_t skuAt = e.lowNameSize;
  const size_t barcodeAt = skuAt + e.skuSize;
  for (size_t i = texts.find(needle); i != std::string_view::npos; i = texts.find(needle, i + 1)) {
    const size_t end = i + needle.size();
    if (end <= skuAt || (i >= skuAt && end <= barcodeAt) || i >= barcodeAt) return true;
  }
  return false;
}

bool ProductSearchIndex::before(const Entry& a, const Entry& b) const {
  return compareOrder(a.favourite, name(a), a.node->key(), b.favourite, name(b), b.node->key(),
                      order_key_) < 0;
}

size_t ProductSearchIndex::lowerBound(bool favourite, std::string_view productName,
                                      const vorn::BoxKey& key) const {
  const auto at = std::partition_point(order_.begin(), order_.end(), [&](Slot slot) {
    const Entry& e = slots_[slot];
    return compareOrder(e.favourite, name(e), e.node->key(), favourite, productName, key, order_key_) < 0;
  });
  return static_cast<size_t>(at - order_.begin());
}

int ProductSearchIndex::compareToCursor(const Entry& e, const Cursor& cursor, bool byKey) const {
  if (byKey) return order_key_(e.node->key(), cursor.key);
  return compareOrder(e.favourite, name(e), e.node->key(), cursor.favourite, cursor.name,
                      cursor.key, order_key_);
}

size_t ProductSearchIndex::lowerBoundByKey(const vorn::BoxKey& key) const {
  const auto at = std::partition_point(byKey_.begin(), byKey_.end(), [&](Slot slot) {
    return order_key_(slots_[slot].node->key(), key) < 0;
  });
  return static_cast<size_t>(at - byKey_.begin());
}

size_t ProductSearchIndex::placeAfter(const Cursor& cursor, bool byKey) const {
  if (!cursor.looked) return 0;
  if (cursor.generation == generation_) return cursor.next;
  const std::vector<Slot>& order = byKey ? byKey_ : order_;
  size_t i = byKey ? lowerBoundByKey(cursor.key)
                   : lowerBound(cursor.favourite, cursor.name, cursor.key);
  if (i < order.size() && slots_[order[i]].node->key() == cursor.key) ++i;
  return i;
}

std::vector<uint32_t> ProductSearchIndex::gramsOf(const Entry& e) const {
  std::vector<uint32_t> grams;
  const char* at = arena_.data() + e.at + e.nameSize;
  for (const uint32_t size : {e.lowNameSize, e.skuSize, e.barcodeSize}) {
    const std::string_view text(at, size);
    for (size_t n = 1; n <= 3; ++n) {
      for (size_t i = 0; i + n <= text.size(); ++i) grams.push_back(gramAt(text, i, n));
    }
    at += size;
  }
  std::sort(grams.begin(), grams.end());
  grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
  return grams;
}

ProductSearchIndex::Slot ProductSearchIndex::store(const Entry& entry) {
  Slot slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[slot] = entry;
  } else {
    slot = static_cast<Slot>(slots_.size());
    slots_.push_back(entry);
  }
  for (const uint32_t gram : gramsOf(entry)) {
    std::vector<Slot>& holders = grams_[gram];
    holders.insert(std::lower_bound(holders.begin(), holders.end(), slot), slot);
  }
  return slot;
}

void ProductSearchIndex::insert(const Entry& entry) {
  const Slot slot = store(entry);
  const size_t at = lowerBound(entry.favourite, name(entry), entry.node->key());
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), slot);
  const size_t byKey = lowerBoundByKey(entry.node->key());
  byKey_.insert(byKey_.begin() + static_cast<std::ptrdiff_t>(byKey), slot);
  generation_ = nextGeneration();
}

void ProductSearchIndex::erase(const Node& node, const vorn::EncodedValue& value) {
  const std::optional<Product> p = productOf(value, registry_);
  if (!p) return;  // it made no entry
  const size_t at = lowerBound(p->favourite, p->name, node.key());
  if (at == order_.size() || slots_[order_[at]].node != &node) {
    throw std::logic_error("ProductSearchIndex: the product is not where its order puts it");
  }
  const Slot slot = order_[at];
  const size_t byKey = lowerBoundByKey(node.key());
  if (byKey == byKey_.size() || byKey_[byKey] != slot) {
    throw std::logic_error("ProductSearchIndex: the product is not where its key puts it");
  }
  byKey_.erase(byKey_.begin() + static_cast<std::ptrdiff_t>(byKey));
  Entry& e = slots_[slot];
  for (const uint32_t gram : gramsOf(e)) {
    const auto holders = grams_.find(gram);
    if (holders == grams_.end()) continue;
    std::vector<Slot>& list = holders->second;
    const auto it = std::lower_bound(list.begin(), list.end(), slot);
    if (it != list.end() && *it == slot) list.erase(it);
    if (list.empty()) grams_.erase(holders);
  }
  deadBytes_ += size_t{e.nameSize} + e.lowNameSize + e.skuSize + e.barcodeSize;
  e.node = nullptr;
  freeSlots_.push_back(slot);
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(at));
  generation_ = nextGeneration();
  compactArena();
}

void ProductSearchIndex::compactArena() {
  constexpr size_t kSmallArena = size_t{1} << 20;
  if (arena_.size() < kSmallArena || deadBytes_ * 2 < arena_.size()) return;
  // In the counter's order, so that a walk reads the texts one after the
  // other.
  std::string arena;
  arena.reserve(arena_.size() - deadBytes_);
  for (const Slot slot : order_) {
    Entry& e = slots_[slot];
    const size_t size = size_t{e.nameSize} + e.lowNameSize + e.skuSize + e.barcodeSize;
    const auto at = static_cast<uint32_t>(arena.size());
    arena.append(arena_, e.at, size);
    e.at = at;
  }
  arena_ = std::move(arena);
  deadBytes_ = 0;
}

void ProductSearchIndex::build(const vorn::FrameList& frames) {
  // The frames come in key order: an entry's place here is its place in
  // byKey_.
  std::vector<Entry> inKeyOrder;
  inKeyOrder.reserve(frames.length());
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    const Node* node = &it.node();
    if (const std::optional<Entry> e = entryOf(*node, node->value().value)) inKeyOrder.push_back(*e);
  }
  std::vector<uint32_t> counterOrder(inKeyOrder.size());
  for (uint32_t i = 0; i < counterOrder.size(); ++i) counterOrder[i] = i;
  std::sort(counterOrder.begin(), counterOrder.end(), [&](uint32_t a, uint32_t b) {
    return before(inKeyOrder[a], inKeyOrder[b]);
  });
  std::vector<Entry> entries;
  entries.reserve(inKeyOrder.size());
  byKey_.assign(inKeyOrder.size(), 0);
  for (const uint32_t rank : counterOrder) {
    byKey_[rank] = static_cast<Slot>(entries.size());
    entries.push_back(inKeyOrder[rank]);
  }
  // Slots and texts in the counter's order, so that a walk reads them one
  // after the other.
  std::string arena;
  arena.reserve(arena_.size());
  for (Entry& e : entries) {
    const size_t size = size_t{e.nameSize} + e.lowNameSize + e.skuSize + e.barcodeSize;
    const auto at = static_cast<uint32_t>(arena.size());
    arena.append(arena_, e.at, size);
    e.at = at;
  }
  arena_ = std::move(arena);
  slots_ = std::move(entries);
  order_.resize(slots_.size());
  for (Slot slot = 0; slot < order_.size(); ++slot) order_[slot] = slot;
  for (Slot slot = 0; slot < slots_.size(); ++slot) {
    for (const uint32_t gram : gramsOf(slots_[slot])) grams_[gram].push_back(slot);
  }
  for (auto& [gram, holders] : grams_) holders.shrink_to_fit();
  generation_ = nextGeneration();
}

void ProductSearchIndex::added(const Node& node) {
  if (const std::optional<Entry> e = entryOf(node, node.value().value)) insert(*e);
}

void ProductSearchIndex::replaced(const Node& node, const vorn::StoredFrame& before) {
  // A checkout writes the products it sold with a new stock and nothing
  // else: their place and texts stay, only the flags are read again.
  const std::optional<Product> was = productOf(before.value, registry_);
  const std::optional<Product> now = productOf(node.value().value, registry_);
  if (was && now && was->name == now->name && was->sku == now->sku &&
      was->barcode == now->barcode && was->favourite == now->favourite) {
    const size_t at = lowerBound(was->favourite, was->name, node.key());
    if (at == order_.size() || slots_[order_[at]].node != &node) {
      throw std::logic_error("ProductSearchIndex: the product is not where its order puts it");
    }
    Entry& e = slots_[order_[at]];
    e.active = now->active;
    e.category = categoryOf(now->category);
    return;
  }
  erase(node, before.value);
  added(node);
}

void ProductSearchIndex::removing(const Node& node) { erase(node, node.value().value); }

Item ProductSearchIndex::decode(const Entry& e) const {
  return Item::fromJson(toRecordMap(e.node->value().value.view(registry_).decode()));
}

bool ProductSearchIndex::holdersOf(std::string_view needle, const std::vector<Slot>*& rarest,
                                   const std::vector<Slot>*& second) const {
  rarest = nullptr;
  second = nullptr;
  const size_t gram = std::min<size_t>(needle.size(), 3);
  for (size_t i = 0; i + gram <= needle.size(); ++i) {
    const auto holders = grams_.find(gramAt(needle, i, gram));
    if (holders == grams_.end()) return false;  // no product holds these bytes
    const std::vector<Slot>* list = &holders->second;
    if (rarest == nullptr || list->size() < rarest->size()) {
      second = rarest;
      rarest = list;
    } else if (list != rarest && (second == nullptr || list->size() < second->size())) {
      second = list;
    }
  }
  return true;
}

size_t ProductSearchIndex::countHolding(std::string_view needle) const {
  if (needle.empty()) return order_.size();
  const std::vector<Slot>* rarest = nullptr;
  const std::vector<Slot>* second = nullptr;
  if (!holdersOf(needle, rarest, second)) return 0;
  // Up to three bytes, the holders of the needle are the products that
  // hold it.
  if (needle.size() <= 3) return rarest->size();
  std::vector<Slot> both;
  if (second != nullptr) {
    std::set_intersection(rarest->begin(), rarest->end(), second->begin(), second->end(),
                          std::back_inserter(both));
  }
  size_t count = 0;
  for (const Slot slot : second != nullptr ? both : *rarest) {
    if (matches(slots_[slot], needle, Filter{})) ++count;
  }
  return count;
}

std::vector<Item> ProductSearchIndex::next(std::string_view needle,
                                           const std::optional<std::string>& category,
                                           Cursor& cursor, size_t n) const {
  Filter filter{.activeOnly = true, .category = std::nullopt};
  if (category) {
    const auto it = categoryIndex_.find(*category);
    if (it == categoryIndex_.end()) {
      cursor.atEnd = true;  // no product has ever been in it
      return {};
    }
    filter.category = it->second;
  }
  return page(needle, filter, false, cursor, n);
}

std::vector<Item> ProductSearchIndex::nextInKeyOrder(std::string_view needle, Cursor& cursor,
                                                     size_t n) const {
  return page(needle, Filter{}, true, cursor, n);
}

std::vector<Item> ProductSearchIndex::page(std::string_view needle, const Filter& filter,
                                           bool byKey, Cursor& cursor, size_t n) const {
  std::vector<Item> out;
  if (cursor.atEnd) return out;
  // The products that hold the needle's two rarest runs of three bytes (of
  // all of a shorter needle).
  const std::vector<Slot>* rarest = nullptr;
  const std::vector<Slot>* second = nullptr;
  if (!holdersOf(needle, rarest, second)) {
    cursor.atEnd = true;
    return out;
  }
  const auto remember = [&](Slot slot) {
    const Entry& last = slots_[slot];
    cursor.looked = true;
    cursor.favourite = last.favourite;
    cursor.name.assign(name(last));
    cursor.key = last.node->key();
  };
  SkippedRecords unreadable(boxes::kItems);
  const auto take = [&](const Entry& e) {
    try {
      out.push_back(decode(e));
    } catch (const std::exception& error) {
      // A product whose other fields make no Item is not shown.
      unreadable.add(e.node->value().value.view(registry_), error);
    }
  };
  // Testing the holders beats walking in order when they are fewer than
  // the products a walk would look at to fill the page.
  if (rarest != nullptr && rarest->size() * rarest->size() < n * order_.size()) {
    std::vector<Slot> both;
    if (second != nullptr) {
      std::set_intersection(rarest->begin(), rarest->end(), second->begin(), second->end(),
                            std::back_inserter(both));
    }
    std::vector<Slot> found;
    for (const Slot slot : second != nullptr ? both : *rarest) {
      if (matches(slots_[slot], needle, filter)) found.push_back(slot);
    }
    std::sort(found.begin(), found.end(), [&](Slot a, Slot b) {
      const Entry& x = slots_[a];
      const Entry& y = slots_[b];
      return byKey ? order_key_(x.node->key(), y.node->key()) < 0 : before(x, y);
    });
    auto from = found.begin();
    if (cursor.looked) {
      from = std::partition_point(found.begin(), found.end(), [&](Slot slot) {
        return compareToCursor(slots_[slot], cursor, byKey) <= 0;
      });
    }
    const auto end = from + static_cast<std::ptrdiff_t>(std::min<size_t>(n, static_cast<size_t>(found.end() - from)));
    for (auto it = from; it != end; ++it) take(slots_[*it]);
    if (from != end) remember(*(end - 1));
    cursor.generation = 0;  // no place in the walk's order
    cursor.atEnd = end == found.end();
    return out;
  }
  const std::vector<Slot>& order = byKey ? byKey_ : order_;
  size_t i = placeAfter(cursor, byKey);
  for (; i < order.size() && out.size() < n; ++i) {
    const Entry& e = slots_[order[i]];
    if (matches(e, needle, filter)) take(e);
  }
  if (i > 0) remember(order[i - 1]);
  cursor.generation = generation_;
  cursor.next = i;
  cursor.atEnd = i == order.size();
  return out;
}

}  // namespace sorvanta
