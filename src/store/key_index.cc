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
      defaultOrder_(frames_.compare().isDefault()),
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

const std::set<BoxKey, KeyLess>& KeyIndex::nonRecordIdKeys() const {
  ensureLoaded();
  if (defaultOrder_ && !otherKeysMade_) frames_.forEachOtherKey([this](const BoxKey& key) {
    nonRecordIdKeys_.insert(key);
  });
  otherKeysMade_ = defaultOrder_;
  return nonRecordIdKeys_;
}

std::optional<StoredFrame> KeyIndex::store(StoredFrame frame, FrameList::Node** node) {
  std::optional<StoredFrame> old = frames_.insert(std::move(frame), node);
  if (otherKeysMade_ && !old && !isRecordIdKey((*node)->key())) nonRecordIdKeys_.insert((*node)->key());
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
    if (const FrameList::Node* node = frames_.findNode(key)) {
      tellIndexes([&](SecondaryIndex& index) { index.removing(*node); });
    }
  }
  std::optional<StoredFrame> old = frames_.remove(key);
  if (old && otherKeysMade_ && !isRecordIdKey(key)) nonRecordIdKeys_.erase(key);
  return old;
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
  // Their nodes go: they are made again, from the frames, at their next use.
  indexes_.clear();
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
  // Every key is looked up once before anything changes: a key snapshot
  // found damaged on the way fails the batch while nothing of it is applied.
  for (const StoredFrame& frame : frames) (void)frames_.contains(frame.key);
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
  frames_.forEachNode(visit);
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
