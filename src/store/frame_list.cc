#include "store/frame_list.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

namespace vorn {
namespace {

// The state of a base entry: whether its node is constructed, whether its
// key is out of the box now, and, until its node is made, what reads found
// out about its frame (FrameCheck and ValueFacts).
constexpr uint8_t kMade = 1;
constexpr uint8_t kRemoved = 2;
constexpr uint8_t kHeld = 4;
constexpr uint8_t kFailed = 8;
constexpr uint8_t kFactsChecked = 16;
constexpr uint8_t kDistinctKeys = 32;
constexpr uint8_t kAllDistinct = 64;
constexpr uint8_t kFindings = kHeld | kFailed | kFactsChecked | kDistinctKeys | kAllDistinct;

}  // namespace

bool isRecordIdKey(const BoxKey& key) {
  if (!key.isString() || key.asString().size() != 24) return false;
  for (char c : key.asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

FrameList::FrameList(KeyOrder order) : overlay_(std::move(order)), hashed_(overlay_.compare().isDefault()) {}

FrameList::~FrameList() { clear(); }

void FrameList::setBase(std::shared_ptr<const SnapshotKeys> keys, const uint8_t* mapped) {
  if (length() != 0 || !hashed_) throw std::logic_error("FrameList: a base needs an empty list in the default order");
  baseCount_ = keys->size();
  live_ = LivePositions(baseCount_);
  slots_.reset(baseCount_);
  base_ = std::move(keys);
  mapped_ = mapped;
}

void FrameList::clear() {
  for (uint32_t i : madeList_) slots_.made(i)->~FrameNode();
  madeList_.clear();
  madeList_.shrink_to_fit();
  slots_.reset(0);
  offsets_.clear();
  offsets_.shrink_to_fit();
  base_.reset();
  mapped_ = nullptr;
  baseCount_ = 0;
  live_ = LivePositions();
  if (tableMade_) table_ = KeyHashTable<FrameNode>();
  tableMade_ = false;
  overlay_.clear();
}

// ---- base entries ------------------------------------------------------

int64_t FrameList::offsetOf(size_t i) const {
  return offsets_.empty() ? base_->entry(i).offset : offsets_[i];
}

FrameList::BaseFrame FrameList::baseFrame(size_t i) const {
  const SnapshotKeys::Entry e = base_->entry(i);
  return BaseFrame{offsets_.empty() ? e.offset : offsets_[i], e.length, {e.key, e.keySize},
                   (slots_.state(i) & kFailed) != 0};
}

StoredFrame FrameList::frameOf(size_t i) const {
  const SnapshotKeys::Entry e = base_->entry(i);
  const int64_t offset = offsets_.empty() ? e.offset : offsets_[i];
  const uint8_t state = slots_.state(i);
  StoredFrame frame;
  frame.key = base_->key(i);
  frame.length = e.length;
  frame.offset = offset;
  frame.value = EncodedValue{mapped_ + offset + 4 + e.keySize,
                             e.length - 8 - e.keySize,
                             {},
                             (state & kFailed)  ? FrameCheck::kFailed
                             : (state & kHeld) ? FrameCheck::kHeld
                                               : FrameCheck::kPending,
                             nullptr};
  if (state & kFactsChecked) {
    frame.value.facts = ValueFacts{true, (state & kDistinctKeys) != 0, (state & kAllDistinct) != 0};
  }
  return frame;
}

void FrameList::keepFindings(size_t i, const StoredFrame& frame) const {
  uint8_t found = 0;
  if (frame.value.frameCheck == FrameCheck::kHeld) found |= kHeld;
  if (frame.value.frameCheck == FrameCheck::kFailed) found |= kFailed;
  const ValueFacts& facts = frame.value.facts;
  if (facts.checked) {
    found |= kFactsChecked;
    if (facts.distinctTextKeys) found |= kDistinctKeys;
    if (facts.allMapsDistinct) found |= kAllDistinct;
  }
  slots_.setState(i, static_cast<uint8_t>((slots_.state(i) & ~kFindings) | found));
}

FrameNode* FrameList::made(size_t i) const {
  if (slots_.state(i) & kMade) return slots_.made(i);
  FrameNode* node = slots_.room(i);
  StoredFrame frame = frameOf(i);
  // Room first, so that the list cannot fail once the node is made.
  if (madeList_.size() == madeList_.capacity()) madeList_.reserve(std::max<size_t>(64, 2 * madeList_.capacity()));
  new (node) FrameNode(std::move(frame));
  madeList_.push_back(static_cast<uint32_t>(i));
  slots_.setState(i, static_cast<uint8_t>(slots_.state(i) | kMade));
  if (tableMade_ && !isRemoved(i)) table_.insert(node);
  return node;
}

bool FrameList::isRemoved(size_t i) const { return (slots_.state(i) & kRemoved) != 0; }

size_t FrameList::nextLive(size_t i) const {
  if (live_.takenOut() == 0) return i < baseCount_ ? i : kNone;
  for (; i < baseCount_; ++i) {
    if (!isRemoved(i)) return i;
  }
  return kNone;
}

void FrameList::markRemoved(size_t i) {
  slots_.setState(i, static_cast<uint8_t>(slots_.state(i) | kRemoved));
  live_.takeOut(i);
}

void FrameList::markLive(size_t i) {
  slots_.setState(i, slots_.state(i) & static_cast<uint8_t>(~kRemoved));
  live_.putBack(i);
}

// ---- reads -------------------------------------------------------------

void FrameList::makeTable() const {
  table_.reserve(overlay_.length() + madeList_.size());
  for (const Overlay::Node* n = overlay_.first(); n != nullptr; n = n->next(0)) {
    table_.insert(const_cast<FrameNode*>(&n->value()));
  }
  for (uint32_t i : madeList_) {
    if (!isRemoved(i)) table_.insert(slots_.made(i));
  }
  tableMade_ = true;
}

FrameNode* FrameList::findNode(const BoxKey& key) const {
  if (!hashed_) {
    const Overlay::Node* n = overlay_.findNode(key);
    return n ? const_cast<FrameNode*>(&n->value()) : nullptr;
  }
  if (!tableMade_) makeTable();
  if (FrameNode* node = table_.find(key)) return node;
  if (base_ == nullptr) return nullptr;
  // Not made yet, or not there: the base is searched (a made node found
  // here is a removed key's).
  const std::optional<size_t> at = base_->find(key);
  if (!at || isRemoved(*at)) return nullptr;
  return made(*at);
}

FrameNode* FrameList::findInOrder(const BoxKey& key) const {
  if (overlay_.length() > 0) {
    const Overlay::Node* last = overlay_.last();
    const int c = compare()(key, last->key());
    const Overlay::Node* n = c == 0 ? last : (c < 0 ? overlay_.findNode(key) : nullptr);
    if (n != nullptr) return const_cast<FrameNode*>(&n->value());
  }
  if (base_ == nullptr) return nullptr;
  const std::optional<size_t> at = base_->find(key);
  return at && !isRemoved(*at) ? made(*at) : nullptr;
}

bool FrameList::contains(const BoxKey& key) const {
  if (overlay_.length() > 0) {
    const Overlay::Node* last = overlay_.last();
    const int c = compare()(key, last->key());
    if (c == 0 || (c < 0 && overlay_.findNode(key) != nullptr)) return true;
  }
  if (base_ == nullptr) return false;
  const std::optional<size_t> at = base_->find(key);
  return at && !isRemoved(*at);
}

size_t FrameList::rank(const BoxKey& key) const {
  const size_t inBase = base_ ? live_.liveBefore(base_->lowerBound(key)) : 0;
  return inBase + overlay_.rank(key);
}

std::pair<size_t, size_t> FrameList::locate(size_t index) const {
  const size_t m = overlay_.length();
  if (m == 0) return {0, live_.kthLive(index)};
  if (base_ == nullptr) return {index, kNone};
  // The overlay nodes before position index: the first overlay node j
  // whose position (j plus the live base keys before it) is index or more.
  size_t low = 0, high = m;
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const BoxKey& key = overlay_.nodeAt(static_cast<int64_t>(mid))->key();
    if (mid + live_.liveBefore(base_->lowerBound(key)) < index) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return {low, index >= low ? live_.kthLive(index - low) : kNone};
}

FrameList::const_iterator FrameList::from(size_t index) const {
  if (index >= length()) return end();
  const auto [before, base] = locate(index);
  const Overlay::Node* over = before < overlay_.length() ? overlay_.nodeAt(static_cast<int64_t>(before)) : nullptr;
  return const_iterator(this, base, over);
}

FrameNode* FrameList::nodeAt(int64_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= length()) {
    throw std::out_of_range("Index out of range: " + std::to_string(index) + " (length " +
                            std::to_string(length()) + ")");
  }
  return const_cast<FrameNode*>(&from(static_cast<size_t>(index)).node());
}

// ---- changes -----------------------------------------------------------

std::optional<StoredFrame> FrameList::insert(StoredFrame frame, Node** stored) {
  if (base_ != nullptr) {
    if (const std::optional<size_t> at = base_->find(frame.key)) {
      FrameNode* node = made(*at);
      *stored = node;
      if (isRemoved(*at)) {
        node->value() = std::move(frame);
        markLive(*at);
        if (tableMade_) table_.insert(node);
        return std::nullopt;
      }
      return std::exchange(node->value(), std::move(frame));
    }
  }
  Overlay::Node* n = nullptr;
  std::optional<FrameNode> old = overlay_.insert(FrameNode(std::move(frame)), &n);
  *stored = &n->value();
  if (old) return std::move(old->value());
  if (tableMade_) table_.insert(*stored);
  return std::nullopt;
}

std::optional<StoredFrame> FrameList::remove(const BoxKey& key) {
  if (base_ != nullptr) {
    if (const std::optional<size_t> at = base_->find(key)) {
      if (isRemoved(*at)) return std::nullopt;
      FrameNode* node = made(*at);
      // The table looks at the node's key, so it lets go first.
      if (tableMade_) table_.erase(key);
      StoredFrame old = std::move(node->value());
      node->value() = StoredFrame{old.key, {}, true, std::nullopt, -1};
      markRemoved(*at);
      return old;
    }
  }
  if (tableMade_) table_.erase(key);
  std::optional<FrameNode> old = overlay_.remove(key);
  if (!old) return std::nullopt;
  return std::move(old->value());
}

// ---- whole-list walks ----------------------------------------------------

void FrameList::forEachOtherKey(const std::function<void(const BoxKey&)>& visit) const {
  if (base_ != nullptr) {
    for (uint32_t i : base_->otherKeys()) {
      if (!isRemoved(i)) visit(base_->key(i));
    }
  }
  for (const Overlay::Node* n = overlay_.first(); n != nullptr; n = n->next(0)) {
    if (!isRecordIdKey(n->key())) visit(n->key());
  }
}

void FrameList::forEachNode(const std::function<void(StoredFrame&)>& visit) {
  for (Overlay::Node* n = overlay_.first(); n != nullptr; n = n->next(0)) visit(n->value().value());
  for (uint32_t i : madeList_) {
    if (!isRemoved(i)) visit(slots_.made(i)->value());
  }
}

void FrameList::forEachUnmadeFrame(const std::function<void(int64_t, int64_t)>& visit) const {
  for (size_t i = 0; i < baseCount_; ++i) {
    if (slots_.state(i) & (kMade | kRemoved)) continue;
    visit(offsetOf(i), base_->entry(i).length);
  }
}

void FrameList::moveUnmadeFrames(const std::function<int64_t(int64_t)>& newOffset) {
  if (baseCount_ == 0) return;
  std::vector<int64_t> offsets(baseCount_, -1);
  std::vector<size_t> dropped;
  for (size_t i = 0; i < baseCount_; ++i) {
    if (slots_.state(i) & (kMade | kRemoved)) continue;
    offsets[i] = newOffset(offsetOf(i));
    if (offsets[i] < 0) {
      dropped.push_back(i);
    } else {
      slots_.setState(i, static_cast<uint8_t>((slots_.state(i) & ~kFailed) | kHeld));
    }
  }
  offsets_ = std::move(offsets);
  for (size_t i : dropped) markRemoved(i);
}

// ---- iteration ---------------------------------------------------------

FrameList::const_iterator::const_iterator(const FrameList* list, size_t base, const Overlay::Node* over)
    : list_(list), base_(base == kNone ? kNone : list->nextLive(base)), over_(over) {
  settle();
}

void FrameList::const_iterator::settle() {
  if (base_ == kNone) {
    onBase_ = false;
  } else if (over_ == nullptr) {
    onBase_ = true;
  } else {
    onBase_ = list_->base_->compare(base_, over_->key()) < 0;
  }
}

const FrameNode& FrameList::const_iterator::node() const {
  if (!onBase_) return over_->value();
  keepFindings();
  return *list_->made(base_);
}

const StoredFrame& FrameList::const_iterator::frame() const {
  if (!onBase_) return over_->value().value();
  if (held_) return *held_;
  if (list_->slots_.state(base_) & kMade) return list_->slots_.made(base_)->value();
  held_.emplace(list_->frameOf(base_));
  return *held_;
}

void FrameList::const_iterator::keepFindings() const {
  if (!held_) return;
  list_->keepFindings(base_, *held_);
  held_.reset();
}

bool FrameList::const_iterator::onUnmadeBase() const {
  return onBase_ && !(list_->slots_.state(base_) & kMade);
}

FrameList::const_iterator& FrameList::const_iterator::operator++() {
  keepFindings();
  if (onBase_) {
    base_ = list_->nextLive(base_ + 1);
  } else {
    over_ = over_->next(0);
  }
  settle();
  return *this;
}

}  // namespace vorn
