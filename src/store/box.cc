#include "store/box.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "store/log_sink.h"

#include "store/box_storage.h"
#include "store/group_write.h"
#include "store/mapping_guard.h"
#include "store/secondary_index.h"
#include "store/vorn.h"
#include "store/vorn_error.h"

namespace vorn {

namespace {
// A writer that grew past this for one large batch is not kept for the next.
constexpr size_t kKeptWriterCapacity = size_t{1} << 20;
}  // namespace

Box::Box(Vorn* engine, std::string name, std::string valueType, std::unique_ptr<BoxStorage> storage,
         const AdapterRegistry& registry, KeyOrder order, CompactionRule compactionRule)
    : engine_(engine),
      name_(std::move(name)),
      valueType_(std::move(valueType)),
      storage_(std::move(storage)),
      registry_(registry),
      defaultRule_(!compactionRule),
      compactionRule_(compactionRule ? std::move(compactionRule) : CompactionRule(shouldCompact)),
      index_(std::move(order), &registry),
      writer_(std::in_place, registry),
      valueWriter_(std::in_place, registry) {}

Box::~Box() = default;

void Box::ensureOpen() const {
  if (!open_) throw VornError("Box has already been closed.");
  // A Box is never defined const, so the reload below is allowed here.
  if (MappingGuard::totalFaults() != faultsSeen_ || cutFound_ || index_.baseBroken())
    const_cast<Box*>(this)->reloadIfChangedOutside(false);
}

void Box::reloadIfChangedOutside(bool checkLength) {
  // The key index cannot be rebuilt under a write still being stored (a
  // change listener reading the box): the next use looks again.
  if (index_.pendingWrites() > 0) return;
  faultsSeen_ = MappingGuard::totalFaults();
  cutFound_ = false;
  if (!storage_->changedOutside(checkLength)) return;
  damaged_.clear();
  try {
    storage_->reload(index_);
  } catch (...) {
    // Half loaded is no box to serve: closed, it is opened again from its
    // file at its next open (the data layer opens a box that is not open).
    try {
      close();
    } catch (...) {
    }
    throw;
  }
}

uint64_t Box::faultCount() const { return MappingGuard::totalFaults(); }

void Box::expectNoFaultSince(uint64_t faults) const {
  if (MappingGuard::totalFaults() != faults) throw VornError(StoredFrame::kUnreadableMessage);
}

bool Box::readable(const StoredFrame& frame) const {
  // A value read through the mapped file past a cut in its last page would
  // read as zeros: that read fails instead, and the box reloads.
  if (frame.value.mapped() && frame.length &&
      !storage_->holdsUpTo(frame.offset + *frame.length)) {
    cutFound_ = true;
    throw VornError(StoredFrame::kUnreadableMessage);
  }
  if (frame.sound()) return true;
  for (const auto& [key, offset] : damaged_) {
    if (offset == frame.offset && key == frame.key) return false;
  }
  damaged_.emplace_back(frame.key, frame.offset);
  storage_->keepDamaged(frame);
  return false;
}

Value Box::decodeValue(const StoredFrame& frame) const {
  const uint64_t faults = MappingGuard::totalFaults();
  Value value = frame.value.view(registry_).decode();
  expectNoFaultSince(faults);
  return value;
}

ValueView Box::viewValue(const StoredFrame& frame) const {
  const uint64_t faults = MappingGuard::totalFaults();
  const ValueView view = frame.value.view(registry_);
  expectNoFaultSince(faults);
  return view;
}

const StoredFrame& Box::readableAt(int64_t index) const {
  const StoredFrame& frame = index_.frameAt(index);
  if (!readable(frame)) throw VornError(StoredFrame::kDamagedMessage);
  return frame;
}

void Box::dropDamaged() {
  for (const auto& [key, offset] : damaged_) index_.dropFrameAt(key, offset, true);
  damaged_.clear();
}

void Box::load() {
  storage_->load(index_);
  faultsSeen_ = MappingGuard::totalFaults();
}

std::optional<Value> Box::get(const BoxKey& key) const {
  ensureOpen();
  const StoredFrame* frame = index_.find(key);
  if (frame == nullptr || !readable(*frame)) return std::nullopt;
  return decodeValue(*frame);
}

Value Box::getAt(int64_t index) const {
  ensureOpen();
  return decodeValue(readableAt(index));
}

const BoxKey& Box::keyAt(int64_t index) const {
  ensureOpen();
  return index_.frameAt(index).key;
}

Box::Values Box::values() const {
  ensureOpen();
  return Values(index_.frames(), *this);
}

size_t Box::length() const {
  ensureOpen();
  return index_.length();
}

std::optional<ValueView> Box::view(const BoxKey& key) const {
  ensureOpen();
  const StoredFrame* frame = index_.find(key);
  if (frame == nullptr || !readable(*frame)) return std::nullopt;
  return viewValue(*frame);
}

ValueView Box::viewAt(int64_t index) const {
  ensureOpen();
  return viewValue(readableAt(index));
}

Box::Views Box::views(int64_t from, int64_t to) const {
  ensureOpen();
  const auto length = static_cast<int64_t>(index_.length());
  from = std::clamp<int64_t>(from, 0, length);
  to = std::clamp<int64_t>(to, from, length);
  const FrameList& frames = index_.frames();
  const FrameList::const_iterator end = frames.from(static_cast<size_t>(to));
  return Views(Views::iterator(frames.from(static_cast<size_t>(from)), end, this),
               Views::iterator(end, end, this));
}

int64_t Box::lowerBound(const BoxKey& key) const {
  ensureOpen();
  return index_.lowerBound(key);
}

void Box::releasePages(const void* from, const void* to) const {
  if (!open_) return;
  storage_->releasePages(static_cast<const uint8_t*>(from), static_cast<const uint8_t*>(to));
}

void Box::fetchPages(const void* from, const void* to) const {
  if (!open_) return;
  storage_->fetchPages(static_cast<const uint8_t*>(from), static_cast<const uint8_t*>(to));
}

bool Box::hasDefaultKeyOrder() const { return index_.defaultOrder(); }

const std::set<BoxKey, KeyLess>& Box::nonRecordIdKeys() const {
  ensureOpen();
  return index_.nonRecordIdKeys();
}

const FrameList& Box::frames() const {
  ensureOpen();
  return index_.frames();
}

SecondaryIndex& Box::secondaryIndex(
    const std::string& name, const std::function<std::unique_ptr<SecondaryIndex>()>& make) {
  ensureOpen();
  if (SecondaryIndex* held = index_.secondaryIndex(name)) return *held;
  return index_.attach(name, make());
}

SecondaryIndex* Box::findSecondaryIndex(const std::string& name) const {
  ensureOpen();
  return index_.secondaryIndex(name);
}

const StoredFrame* Box::frameOf(const BoxKey& key) const {
  ensureOpen();
  return index_.find(key);
}

void Box::put(BoxKey key, Value value) {
  std::vector<Frame> frames;
  frames.push_back(Frame::live(std::move(key), std::move(value)));
  appendFrames(std::move(frames));
}

void Box::putAll(std::vector<std::pair<BoxKey, Value>> entries) {
  std::vector<Frame> frames;
  frames.reserve(entries.size());
  for (auto& [key, value] : entries)
    frames.push_back(Frame::live(std::move(key), std::move(value)));
  appendFrames(std::move(frames));
}

void Box::deleteKey(const BoxKey& key) { deleteAll({key}); }

void Box::deleteAll(const std::vector<BoxKey>& keys) {
  std::vector<Frame> frames;
  for (const BoxKey& key : keys) {
    if (index_.find(key) != nullptr) frames.push_back(Frame::deletion(key));
  }
  appendFrames(std::move(frames));
}

void Box::appendFrames(std::vector<Frame> frames) {
  ensureOpen();
  if (frames.empty()) return;
  if (frames.size() > 1) {
    GroupWrite::runBatch(*this, std::move(frames));
    return;
  }
  writeBatch(std::move(frames));
}

void Box::writeBatch(std::vector<Frame> frames) {
  prepareWrite();
  EncodedBatch batch = encodeBatch(std::move(frames));
  if (!index_.beginWrite(std::move(batch.frames))) return;
  try {
    storage_->appendBatch(*writer_);
  } catch (...) {
    index_.rollbackWrite();
    throw;
  }
  finishWrite(batch, true);
}

void Box::prepareWrite() {
  // The file is checked for a cut by another program before anything is
  // appended behind its old end.
  reloadIfChangedOutside(true);
  dropDamaged();
}

Box::EncodedBatch Box::encodeBatch(std::vector<Frame> frames) {
  EncodedBatch batch;
  // Each value is encoded once, into one buffer for the batch that the
  // frames share until the storage keeps the bytes itself (settle).
  if (valueWriter_->capacity() > kKeptWriterCapacity) valueWriter_.emplace(registry_);
  ByteWriter& values = *valueWriter_;
  values.reset();
  std::vector<size_t> starts;
  starts.reserve(frames.size() + 1);
  for (const Frame& frame : frames) {
    starts.push_back(values.size());
    if (!frame.deleted) values.write(frame.value);
  }
  starts.push_back(values.size());
  batch.values = std::make_shared<const Bytes>(values.data(), values.data() + values.size());
  batch.frames.reserve(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    StoredFrame frame{std::move(frames[i].key), {}, frames[i].deleted, std::nullopt, -1};
    if (!frame.deleted) {
      const uint8_t* data = batch.values->data() + starts[i];
      const size_t size = starts[i + 1] - starts[i];
      frame.value = EncodedValue{data, static_cast<uint32_t>(size),
                                 ValueView::check(data, size, registry_), FrameCheck::kHeld, batch.values};
      batch.written.push_back(frame.key);
    }
    batch.frames.push_back(std::move(frame));
  }

  if (writer_->capacity() > kKeptWriterCapacity) writer_.emplace(registry_);
  writer_->reset();
  storage_->encodeBatch(batch.frames, *writer_);
  return batch;
}

void Box::finishWrite(const EncodedBatch& batch, bool inFile) {
  index_.commitWrite();
  // Values of a batch that did not reach the file keep their own buffer.
  if (inFile) {
    for (const BoxKey& key : batch.written) {
      StoredFrame* frame = index_.findMutable(key);
      if (frame != nullptr && frame->value.owner == batch.values) storage_->settle(*frame);
    }
    // Mapping the file further may have found it cut short.
    if (storage_->changedOutside(false)) cutFound_ = true;
  }
  compactWhenDue();
}

void Box::compactWhenDue() {
  if (!storage_->supportsCompaction()) return;
  std::string error;
  try {
    if (!storage_->compacting()) {
      if (writesBeforeCompaction_ > 0) {
        --writesBeforeCompaction_;
        return;
      }
      if (index_.deletedCount() == 0 ||
          !(storage_->wantsCompaction() ||
            (compactionRule_(static_cast<int64_t>(index_.length()), index_.deletedCount()) &&
             wastesEnough()))) {
        return;
      }
    }
    const size_t step = engine_ ? engine_->options().compactionStepBytes : 0;
    compactionStep(step != 0 ? step : Vorn::Options().compactionStepBytes);
    compactionFailures_ = 0;
    return;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  // The batch is stored and committed: the write has succeeded, whatever
  // became of the compaction. Retries back off up to every 256th write.
  ++compactionFailures_;
  writesBeforeCompaction_ = (int64_t{1} << std::min(compactionFailures_ - 1, 8)) - 1;
  writeLog(engine_ ? engine_->options().log : LogSink(),
           "Could not compact box \"" + name_ + "\" after a stored write: " + error +
               " It is tried again after a later write.");
}

bool Box::wastesEnough() const {
  if (!defaultRule_) return true;
  const int64_t floor = static_cast<int64_t>(engine_ ? engine_->options().compactionFloorBytes
                                                     : Vorn::Options().compactionFloorBytes);
  if (floor <= 0) return true;
  // The dead frames' share of the stored bytes, taking every frame as
  // being of the average size.
  const int64_t dead = index_.deletedCount();
  const int64_t frames = static_cast<int64_t>(index_.length()) + dead;
  const double wasted = static_cast<double>(storage_->storedBytes()) * static_cast<double>(dead) /
                        static_cast<double>(frames);
  return wasted >= static_cast<double>(floor);
}

bool Box::compactionStep(size_t budget) {
  if (!storage_->compacting()) deletedAtCompactionStart_ = index_.deletedCount();
  if (!storage_->compact(index_, budget)) return false;
  // Frames that died while the copy went on are still in the new file.
  index_.forgetDeleted(deletedAtCompactionStart_);
  return true;
}

bool Box::compacting() const { return storage_->compacting(); }

void Box::compact() {
  ensureOpen();
  if (!storage_->supportsCompaction() || index_.pendingWrites() > 0) return;
  dropDamaged();
  if (!storage_->compacting() && index_.deletedCount() == 0) return;
  compactionStep(std::numeric_limits<size_t>::max());
  compactionFailures_ = 0;
  writesBeforeCompaction_ = 0;
}

void Box::close() {
  if (!open_) return;
  open_ = false;
  index_.close();
  if (engine_ != nullptr) engine_->forgetBox(name_);
  storage_->close();
}

}  // namespace vorn
