#include "pos/counter_search_index.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "data/query.h"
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

}  // namespace

CounterSearchIndex& CounterSearchIndex::of(vorn::Box& items) {
  vorn::SecondaryIndex& index = items.secondaryIndex("counter:search", [&] {
    return std::make_unique<CounterSearchIndex>(items.adapters(), items.frames().compare());
  });
  return dynamic_cast<CounterSearchIndex&>(index);
}

CounterSearchIndex::CounterSearchIndex(const vorn::AdapterRegistry& registry,
                                       const vorn::KeyOrder& order)
    : registry_(registry), order_(order), generation_(nextGeneration()) {}

std::optional<CounterSearchIndex::Entry> CounterSearchIndex::entryOf(
    const Node& node, const vorn::EncodedValue& value) {
  const std::optional<Product> p = productOf(value, registry_);
  if (!p) return std::nullopt;
  Entry e{};
  e.node = &node;
  e.at = static_cast<uint32_t>(arena_.size());
  e.active = p->active;
  e.favourite = p->favourite;
  e.category = -1;
  if (p->category) {
    const auto [it, added] =
        categoryIndex_.try_emplace(std::string(*p->category), static_cast<int32_t>(categories_.size()));
    if (added) categories_.emplace_back(*p->category);
    e.category = it->second;
  }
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

bool CounterSearchIndex::contains(const Entry& e, std::string_view needle) const {
  const char* at = arena_.data() + e.at + e.nameSize;
  const std::string_view lowName(at, e.lowNameSize);
  const std::string_view sku(at + e.lowNameSize, e.skuSize);
  const std::string_view barcode(at + e.lowNameSize + e.skuSize, e.barcodeSize);
  return lowName.find(needle) != std::string_view::npos ||
         sku.find(needle) != std::string_view::npos ||
         barcode.find(needle) != std::string_view::npos;
}

bool CounterSearchIndex::before(const Entry& a, const Entry& b) const {
  if (a.favourite != b.favourite) return a.favourite;
  const int c = vorn::compareUtf16Order(name(a), name(b));
  if (c != 0) return c < 0;
  return order_(a.node->key(), b.node->key()) < 0;
}

size_t CounterSearchIndex::lowerBound(bool favourite, std::string_view productName,
                                      const vorn::BoxKey& key) const {
  const auto at = std::partition_point(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.favourite != favourite) return e.favourite;
    const int c = vorn::compareUtf16Order(name(e), productName);
    if (c != 0) return c < 0;
    return order_(e.node->key(), key) < 0;
  });
  return static_cast<size_t>(at - entries_.begin());
}

void CounterSearchIndex::insert(const Entry& entry) {
  const size_t at = lowerBound(entry.favourite, name(entry), entry.node->key());
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), entry);
  generation_ = nextGeneration();
}

void CounterSearchIndex::erase(const Node& node, const vorn::EncodedValue& value) {
  const std::optional<Product> p = productOf(value, registry_);
  if (!p) return;  // it made no entry
  const size_t at = lowerBound(p->favourite, p->name, node.key());
  if (at == entries_.size() || entries_[at].node != &node) {
    throw std::logic_error("CounterSearchIndex: the product is not where its order puts it");
  }
  const Entry& e = entries_[at];
  deadBytes_ += size_t{e.nameSize} + e.lowNameSize + e.skuSize + e.barcodeSize;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  generation_ = nextGeneration();
  compactArena();
}

void CounterSearchIndex::compactArena() {
  constexpr size_t kSmallArena = size_t{1} << 20;
  if (arena_.size() < kSmallArena || deadBytes_ * 2 < arena_.size()) return;
  std::string arena;
  arena.reserve(arena_.size() - deadBytes_);
  for (Entry& e : entries_) {
    const size_t size = size_t{e.nameSize} + e.lowNameSize + e.skuSize + e.barcodeSize;
    const auto at = static_cast<uint32_t>(arena.size());
    arena.append(arena_, e.at, size);
    e.at = at;
  }
  arena_ = std::move(arena);
  deadBytes_ = 0;
}

void CounterSearchIndex::build(const vorn::FrameList& frames) {
  entries_.reserve(frames.length());
  for (const Node* node = frames.first(); node != nullptr; node = node->next(0)) {
    if (const std::optional<Entry> e = entryOf(*node, node->value().value)) entries_.push_back(*e);
  }
  std::sort(entries_.begin(), entries_.end(),
            [this](const Entry& a, const Entry& b) { return before(a, b); });
  generation_ = nextGeneration();
}

void CounterSearchIndex::added(const Node& node) {
  if (const std::optional<Entry> e = entryOf(node, node.value().value)) insert(*e);
}

void CounterSearchIndex::replaced(const Node& node, const vorn::StoredFrame& before) {
  erase(node, before.value);
  added(node);
}

void CounterSearchIndex::removing(const Node& node) { erase(node, node.value().value); }

std::vector<Item> CounterSearchIndex::next(std::string_view needle,
                                           const std::optional<std::string>& category,
                                           Cursor& cursor, size_t n) const {
  std::vector<Item> out;
  if (cursor.atEnd) return out;
  int32_t wanted = -1;
  if (category) {
    const auto it = categoryIndex_.find(*category);
    if (it == categoryIndex_.end()) {
      cursor.atEnd = true;  // no product has ever been in it
      return out;
    }
    wanted = it->second;
  }
  size_t i = 0;
  if (cursor.looked) {
    if (cursor.generation == generation_) {
      i = cursor.next;
    } else {
      // The box changed: go on after the last product looked at.
      i = lowerBound(cursor.favourite, cursor.name, cursor.key);
      if (i < entries_.size() && entries_[i].node->key() == cursor.key) ++i;
    }
  }
  for (; i < entries_.size() && out.size() < n; ++i) {
    const Entry& e = entries_[i];
    if (!e.active || (category && e.category != wanted) || !contains(e, needle)) continue;
    try {
      out.push_back(Item::fromJson(toRecordMap(e.node->value().value.view(registry_).decode())));
    } catch (...) {
      // A product whose other fields make no Item is not shown.
    }
  }
  cursor.generation = generation_;
  cursor.next = i;
  cursor.atEnd = i == entries_.size();
  if (i > 0) {
    const Entry& last = entries_[i - 1];
    cursor.looked = true;
    cursor.favourite = last.favourite;
    cursor.name.assign(name(last));
    cursor.key = last.node->key();
  }
  return out;
}

}  // namespace sorvanta
