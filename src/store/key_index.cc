#include "store/key_index.h"

#include "store/secondary_index.h"
#include "store/type_adapters.h"

namespace vorn {
namespace {

const AdapterRegistry& builtInAdapters() {
  static const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  return registry;
}

}  // namespace

bool isRecordIdKey(const BoxKey& key) {
  if (!key.isString() || key.asString().size() != 24) return false;
  for (char c : key.asString()) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Transactions are searched linearly: only the undo of a failed write looks
// at them, and batches are small.
std::pair<BoxKey, std::optional<StoredFrame>>* WriteTransaction::findReplaced(const KeyOrder& order,
                                                                        const BoxKey& key) {
  for (auto& record : replaced) {
    if (order(record.first, key) == 0) return &record;
  }
  return nullptr;
}

bool WriteTransaction::holdsReplaced(const KeyOrder& order, const BoxKey& key) const {
  auto* record = const_cast<WriteTransaction*>(this)->findReplaced(order, key);
  return record != nullptr && record->second.has_value();
}

bool WriteTransaction::holdsAdded(const KeyOrder& order, const BoxKey& key) const {
  for (const BoxKey& added : addedKeys) {
    if (order(added, key) == 0) return true;
  }
  return false;
}

void WriteTransaction::setReplaced(const KeyOrder& order, const BoxKey& key, StoredFrame frame) {
  if (auto* record = findReplaced(order, key)) {
    record->second = std::move(frame);
  } else {
    replaced.emplace_back(key, std::move(frame));
  }
}

void WriteTransaction::eraseReplaced(const KeyOrder& order, const BoxKey& key) {
  if (auto* record = findReplaced(order, key)) record->second.reset();
}

KeyIndex::KeyIndex(KeyOrder order, const AdapterRegistry* registry)
    : frames_(std::move(order)),
      hashed_(frames_.compare().isDefault()),
      nonRecordIdKeys_(KeyLess{&frames_.compare()}),
      registry_(registry ? registry : &builtInAdapters()) {}

KeyIndex::~KeyIndex() = default;

void KeyIndex::close() {
  notifier_.close();
  indexes_.clear();
}

void KeyIndex::deferLoad(std::function<void()> load) {
  deferredLoad_ = std::move(load);
  loadDeferred_ = static_cast<bool>(deferredLoad_);
}

void KeyIndex::runDeferredLoad() const {
  // The load fills the index through the calls that would wait for it:
  // from here on they do not.
  std::function<void()> load = std::move(deferredLoad_);
  deferredLoad_ = nullptr;
  loadDeferred_ = false;
  try {
    load();
  } catch (...) {
    // The load left the index empty: the next call that needs the keys
    // tries again.
    deferredLoad_ = std::move(load);
    loadDeferred_ = true;
    throw;
  }
}

SecondaryIndex* KeyIndex::secondaryIndex(const std::string& name) const {
  for (const auto& [held, index] : indexes_) {
    if (held == name) return index.get();
  }
  return nullptr;
}

SecondaryIndex& KeyIndex::attach(const std::string& name, std::unique_ptr<SecondaryIndex> index) {
  ensureLoaded();
  index->build(frames_);
  for (auto& [held, old] : indexes_) {
    if (held == name) {
      old = std::move(index);
      return *old;
    }
  }
  indexes_.emplace_back(name, std::move(index));
  return *indexes_.back().second;
}

template <typename Tell>
void KeyIndex::tellIndexes(Tell tell) {
  // An index that fails is out of step with the box: it goes, and its next
  // user builds it again from the frames.
  std::erase_if(indexes_, [&](auto& entry) {
    try {
      tell(*entry.second);
      return false;
    } catch (...) {
      return true;
    }
  });
}

FrameList::Node* KeyIndex::findNode(const BoxKey& key) const {
  if (!hashed_) return frames_.findNode(key);
  if (!tableMade_) {
    table_.reserve(frames_.length());
    for (FrameList::Node* node = frames_.first(); node != nullptr; node = node->next(0)) {
      table_.insert(node);
    }
    tableMade_ = true;
  }
  return table_.find(key);
}

const std::set<BoxKey, KeyLess>& KeyIndex::nonRecordIdKeys() const {
  ensureLoaded();
  if (hashed_ && !otherKeysMade_) {
    for (FrameList::Node* node = frames_.first(); node != nullptr; node = node->next(0)) {
      if (!isRecordIdKey(node->key())) nonRecordIdKeys_.insert(nonRecordIdKeys_.end(), node->key());
    }
    otherKeysMade_ = true;
  }
  return nonRecordIdKeys_;
}

std::optional<StoredFrame> KeyIndex::store(StoredFrame frame, FrameList::Node** node) {
  std::optional<StoredFrame> old = frames_.insert(std::move(frame), node);
  if (hashed_ && !old) {
    if (tableMade_) table_.insert(*node);
    if (otherKeysMade_ && !isRecordIdKey((*node)->key())) nonRecordIdKeys_.insert((*node)->key());
  }
  if (!indexes_.empty()) {
    const FrameList::Node& stored = **node;
    if (old) {
      tellIndexes([&](SecondaryIndex& index) { index.replaced(stored, *old); });
    } else {
      tellIndexes([&](SecondaryIndex& index) { index.added(stored); });
    }
  }
  return old;
}

std::optional<StoredFrame> KeyIndex::remove(const BoxKey& key) {
  if (!indexes_.empty()) {
    if (const FrameList::Node* node = findNode(key)) {
      tellIndexes([&](SecondaryIndex& index) { index.removing(*node); });
    }
  }
  // The table looks at the node's key, so it lets go before the node goes.
  if (tableMade_) table_.erase(key);
  if (otherKeysMade_ && !isRecordIdKey(key)) nonRecordIdKeys_.erase(key);
  return frames_.remove(key);
}

StoredFrame* KeyIndex::findInOrder(const BoxKey& key) const {
  ensureLoaded();
  FrameList::Node* last = frames_.last();
  if (last == nullptr) return nullptr;
  const int c = order()(key, last->key());
  if (c > 0) return nullptr;
  FrameList::Node* node = c == 0 ? last : frames_.findNode(key);
  return node ? &node->value() : nullptr;
}

bool KeyIndex::dropFrameAt(const BoxKey& key, int64_t offset, bool countDead) {
  ensureLoaded();
  const StoredFrame* frame = findInOrder(key);
  if (frame == nullptr || frame->offset != offset) return false;
  remove(key);
  if (countDead) ++deletedCount_;
  return true;
}

void KeyIndex::clear() {
  deferredLoad_ = nullptr;
  loadDeferred_ = false;
  if (tableMade_) table_ = KeyHashTable<FrameList::Node>();
  tableMade_ = false;
  nonRecordIdKeys_.clear();
  otherKeysMade_ = false;
  frames_.clear();
  transactions_.clear();
  deletedCount_ = 0;
}

void KeyIndex::notify(const StoredFrame& frame) {
  if (!notifier_.hasSubscribers()) return;
  // A damaged frame (only a rolled-back write can bring one back) reads as
  // a removal.
  if (!frame.sound()) {
    notifier_.notify(frame.key, nullptr);
    return;
  }
  const Value value = frame.value.view(*registry_).decode();
  notifier_.notify(frame.key, &value);
}

std::optional<StoredFrame> KeyIndex::insert(StoredFrame frame, bool notify) {
  ensureLoaded();
  std::optional<StoredFrame> old;
  if (!frame.deleted) {
    FrameList::Node* node = nullptr;
    old = store(std::move(frame), &node);
    if (notify) this->notify(node->value());
  } else {
    old = remove(frame.key);
    if (old && notify) notifier_.notify(frame.key, nullptr);
  }
  if (old) ++deletedCount_;
  return old;
}

bool KeyIndex::beginWrite(std::vector<StoredFrame> frames) {
  ensureLoaded();
  WriteTransaction transaction;
  // Only the frame a key held before the batch is recorded: a batch that
  // touches a key twice must undo to the state before its first touch.
  std::optional<std::set<BoxKey, KeyLess>> seen;
  if (frames.size() > 1) seen.emplace(KeyLess{&order()});
  for (StoredFrame& frame : frames) {
    const bool firstTouch = !seen || seen->insert(frame.key).second;
    if (!frame.deleted) transaction.addedKeys.push_back(frame.key);
    BoxKey key = firstTouch ? frame.key : BoxKey();
    std::optional<StoredFrame> old = insert(std::move(frame), true);
    if (old && firstTouch) transaction.replaced.emplace_back(std::move(key), std::move(old));
  }
  if (transaction.addedKeys.empty() && transaction.replaced.empty()) return false;
  transactions_.push_back(std::move(transaction));
  return true;
}

void KeyIndex::commitWrite() { transactions_.pop_front(); }

void KeyIndex::forEachStoredFrame(const std::function<void(StoredFrame&)>& visit) {
  ensureLoaded();
  for (FrameList::Node* node = frames_.first(); node != nullptr; node = node->next(0)) {
    visit(node->value());
  }
  for (WriteTransaction& transaction : transactions_) {
    for (auto& record : transaction.replaced) {
      if (record.second) visit(*record.second);
    }
  }
}

WriteTransaction* KeyIndex::firstHolding(const BoxKey& key) {
  for (WriteTransaction& later : transactions_) {
    if (later.holdsReplaced(order(), key) || later.holdsAdded(order(), key)) return &later;
  }
  return nullptr;
}

void KeyIndex::rollbackWrite() {
  WriteTransaction undone = std::move(transactions_.front());
  transactions_.pop_front();

  // Pass 1: give back every frame the batch replaced or removed, or hand it
  // to the first later batch that changed the key, which now undoes to it.
  for (auto& [key, frame] : undone.replaced) {
    if (!frame) continue;
    if (WriteTransaction* later = firstHolding(key)) {
      later->setReplaced(order(), key, std::move(*frame));
      continue;
    }
    FrameList::Node* node = nullptr;
    store(std::move(*frame), &node);
    notify(node->value());
  }

  // Pass 2: remove the keys the batch added new, unless a later batch has
  // changed them since; such a batch now undoes to "absent".
  std::optional<std::set<BoxKey, KeyLess>> done;
  if (undone.addedKeys.size() > 1) done.emplace(KeyLess{&order()});
  for (const BoxKey& key : undone.addedKeys) {
    if (done && !done->insert(key).second) continue;
    const bool overwroteEarlier = undone.holdsReplaced(order(), key);
    if (WriteTransaction* later = firstHolding(key)) {
      if (!overwroteEarlier && later->holdsReplaced(order(), key)) {
        later->eraseReplaced(order(), key);
      }
      continue;
    }
    if (!overwroteEarlier && remove(key)) notifier_.notify(key, nullptr);
  }
}

}  // namespace vorn
