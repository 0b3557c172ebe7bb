#include "store/snapshot_keys.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "store/crc32.h"
#include "store/file_system.h"
#include "store/key_index.h"
#include "store/key_order.h"
#include "store/little_endian.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

constexpr size_t kSnapshotEntrySize = 16;
constexpr size_t kSnapshotPiece = 4096;
constexpr size_t kSnapshotBlock = 256;  // entries checked together

// The bytes a key takes as a frame holds it, or 0 when they cannot be read
// from the n bytes at p.
uint32_t keySizeAt(const uint8_t* p, uint64_t n) {
  if (n >= 5 && p[0] == 0) return 5;
  if (n >= 2 && p[0] == 1 && n - 2 >= p[1]) return 2u + p[1];
  return 0;
}

// compareBoxKeys of a stored key and key.
int compareStored(const uint8_t* stored, const BoxKey& key) {
  if (stored[0] == 0) {
    if (!key.isInt()) return -1;
    const int64_t a = load32(stored + 1), b = key.asInt();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  if (key.isInt()) return 1;
  return compareUtf16Order(std::string_view(reinterpret_cast<const char*>(stored + 2), stored[1]),
                           key.asString());
}

BoxKey keyOfStored(const uint8_t* stored) {
  if (stored[0] == 0) return BoxKey(load32(stored + 1));
  return BoxKey(std::string_view(reinterpret_cast<const char*>(stored + 2), stored[1]));
}

// compareBoxKeys of two stored keys.
int compareStoredKeys(const uint8_t* a, const uint8_t* b) {
  if (a[0] != b[0]) return a[0] == 0 ? -1 : 1;
  if (a[0] == 0) {
    const uint32_t x = load32(a + 1), y = load32(b + 1);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return compareUtf16Order(std::string_view(reinterpret_cast<const char*>(a + 2), a[1]),
                           std::string_view(reinterpret_cast<const char*>(b + 2), b[1]));
}

}  // namespace

bool SnapshotKeys::isRecordId(const uint8_t* stored) {
  if (stored[0] != 1 || stored[1] != 24) return false;
  for (int i = 0; i < 24; ++i) {
    const uint8_t c = stored[2 + i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

SnapshotKeys::SnapshotKeys(std::unique_ptr<File> file, size_t size, const Layout& layout)
    : file_(std::move(file)), keyBytes_(layout.keyBytes), covered_(layout.covered) {
  // The sizes must add up to the file's: header, entries, keys, other
  // keys, fence, one checksum per piece, and the checksum of the last three.
  const uint64_t count = layout.count;
  if (count > (size_t{1} << 32) || keyBytes_ > (uint64_t{1} << 32)) fail();
  const uint64_t region = count * kSnapshotEntrySize + keyBytes_;
  const uint64_t pieces = (region + kSnapshotPiece - 1) / kSnapshotPiece;
  const uint64_t tailSize = 4 * uint64_t{layout.otherKeys} + layout.fenceBytes + 4 * pieces;
  if (uint64_t{layout.headerSize} + region + tailSize + 4 != size) fail();
  count_ = static_cast<size_t>(count);
  regionAt_ = layout.headerSize;
  try {
    tail_.resize(static_cast<size_t>(tailSize) + 4);
    if (file_->readAt(tail_.data(), tail_.size(), static_cast<int64_t>(regionAt_ + region)) != tail_.size()) fail();
  } catch (const std::system_error&) {
    fail();
  }
  if (crc32(tail_.data(), static_cast<size_t>(tailSize)) != load32(tail_.data() + tailSize)) fail();
  otherKeys_.resize(layout.otherKeys);
  for (uint32_t i = 0; i < layout.otherKeys; ++i) {
    otherKeys_[i] = load32(tail_.data() + 4 * i);
    if (otherKeys_[i] >= count || (i > 0 && otherKeys_[i] <= otherKeys_[i - 1])) fail();
  }
  // One key per block, in strictly ascending order.
  fenceFrom_ = 4 * size_t{layout.otherKeys};
  const size_t blocks = (count_ + kSnapshotBlock - 1) / kSnapshotBlock;
  fenceAt_.reserve(blocks);
  for (uint32_t at = 0; at < layout.fenceBytes;) {
    const uint32_t n = keySizeAt(tail_.data() + fenceFrom_ + at, layout.fenceBytes - at);
    if (n == 0 || fenceAt_.size() == blocks) fail();
    fenceAt_.push_back(at);
    if (fenceAt_.size() > 1 && compareStoredKeys(fence(fenceAt_.size() - 2), fence(fenceAt_.size() - 1)) >= 0) fail();
    at += n;
  }
  if (fenceAt_.size() != blocks) fail();
  crcsFrom_ = fenceFrom_ + layout.fenceBytes;
  blocks_.resize(blocks);
  if (size <= kCheckWholeBytes) {
    for (size_t i = 0; i < count_; i += kSnapshotBlock) blockOf(i);
  }
}

SnapshotKeys::~SnapshotKeys() = default;

void SnapshotKeys::fail() const {
  broken_ = true;
  throw VornError(kDamagedMessage);
}

std::vector<uint8_t> SnapshotKeys::readPieces(uint64_t from, uint64_t to, uint64_t* start) const {
  const uint64_t region = count_ * kSnapshotEntrySize + keyBytes_;
  to = std::min(to, region);
  const uint64_t first = from / kSnapshotPiece;
  *start = first * kSnapshotPiece;
  const uint64_t end = std::min(region, (to + kSnapshotPiece - 1) / kSnapshotPiece * kSnapshotPiece);
  std::vector<uint8_t> bytes(static_cast<size_t>(end - *start));
  try {
    if (file_->readAt(bytes.data(), bytes.size(), static_cast<int64_t>(regionAt_ + *start)) != bytes.size()) fail();
  } catch (const std::system_error&) {
    fail();
  }
  for (uint64_t at = 0, piece = first; at < bytes.size(); at += kSnapshotPiece, ++piece) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kSnapshotPiece, bytes.size() - at));
    if (crc32(bytes.data() + at, n) != load32(tail_.data() + crcsFrom_ + 4 * piece)) fail();
  }
  return bytes;
}

SnapshotKeys::Entry SnapshotKeys::raw(const Block& block, size_t b, size_t i) const {
  const uint8_t* p = block.entries.data() + (i - b * kSnapshotBlock) * kSnapshotEntrySize;
  const uint32_t keyAt = load32(p + 12);
  Entry e{static_cast<int64_t>(load64(p)), load32(p + 8), nullptr, 0};
  if (keyAt >= block.keysFrom && keyAt - block.keysFrom < block.keys.size()) {
    e.key = block.keys.data() + (keyAt - block.keysFrom);
    e.keySize = keySizeAt(e.key, block.keys.size() - (keyAt - block.keysFrom));
  }
  return e;
}

SnapshotKeys::Block SnapshotKeys::readBlock(size_t b) const {
  const size_t first = b * kSnapshotBlock;
  const size_t last = std::min(count_, first + kSnapshotBlock);
  Block block;
  uint64_t start = 0;
  block.entries = readPieces(first * kSnapshotEntrySize, last * kSnapshotEntrySize, &start);
  block.entries.resize((last - first) * kSnapshotEntrySize);
  // The keys, from the first entry's to past the last's (a key takes at
  // most 257 bytes).
  const uint32_t keysFirst = load32(block.entries.data() + 12);
  const uint32_t keysLast = load32(block.entries.data() + block.entries.size() - 4);
  if (keysFirst > keysLast || keysLast >= keyBytes_) fail();
  const uint64_t keysAt = count_ * kSnapshotEntrySize;
  std::vector<uint8_t> keys = readPieces(keysAt + keysFirst, keysAt + keysLast + 257, &start);
  const uint64_t skip = keysAt + keysFirst - start;
  block.keysFrom = keysFirst;
  block.keys.assign(keys.begin() + static_cast<std::ptrdiff_t>(skip),
                    keys.begin() + static_cast<std::ptrdiff_t>(std::min<uint64_t>(keys.size(), skip + keyBytes_ - keysFirst)));
  const uint8_t* previous = nullptr;
  const uint8_t* expected = block.keys.data();
  for (size_t k = first; k < last; ++k) {
    const Entry e = raw(block, b, k);
    // Keys follow one another in the key area, each after the last.
    if (e.key != expected || e.keySize == 0) fail();
    expected = e.key + e.keySize;
    if (e.key[0] == 1 &&
        !isValidUtf8(std::string_view(reinterpret_cast<const char*>(e.key + 2), e.key[1]))) {
      fail();
    }
    // In order: the first key is the block's in the fence, the last comes
    // before the next block's.
    if (previous != nullptr ? compareStoredKeys(previous, e.key) >= 0 : compareStoredKeys(e.key, fence(b)) != 0) {
      fail();
    }
    previous = e.key;
    // A live frame: length, key, a value of at least its type byte, CRC.
    if (e.offset < 0 || e.length < 9 + e.keySize ||
        static_cast<uint64_t>(e.offset) + e.length > static_cast<uint64_t>(covered_)) {
      fail();
    }
    const bool listed =
        std::binary_search(otherKeys_.begin(), otherKeys_.end(), static_cast<uint32_t>(k));
    if (listed == isRecordId(e.key)) fail();
  }
  if (b + 1 < fenceAt_.size() && compareStoredKeys(previous, fence(b + 1)) >= 0) fail();
  block.keys.resize(static_cast<size_t>(expected - block.keys.data()));
  return block;
}

const SnapshotKeys::Block& SnapshotKeys::blockOf(size_t i) const {
  std::unique_ptr<Block>& block = blocks_[i / kSnapshotBlock];
  if (!block) {
    if (broken_) fail();
    block = std::make_unique<Block>(readBlock(i / kSnapshotBlock));
  }
  return *block;
}

SnapshotKeys::Entry SnapshotKeys::entry(size_t i) const {
  const size_t b = i / kSnapshotBlock;
  return raw(blockOf(i), b, i);
}

BoxKey SnapshotKeys::key(size_t i) const { return keyOfStored(entry(i).key); }

int SnapshotKeys::compare(size_t i, const BoxKey& key) const {
  return compareStored(entry(i).key, key);
}

size_t SnapshotKeys::lowerBound(const BoxKey& key) const {
  // The fence leads to the last block whose first key is not after key;
  // the entries before key end within it.
  size_t low = 0, high = fenceAt_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (compareStored(fence(mid), key) <= 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  if (low == 0) return 0;
  low = (low - 1) * kSnapshotBlock;
  high = std::min(count_, low + kSnapshotBlock);
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (compare(mid, key) < 0) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

std::optional<size_t> SnapshotKeys::find(const BoxKey& key) const {
  const size_t at = lowerBound(key);
  if (at < count_ && compare(at, key) == 0) return at;
  return std::nullopt;
}

}  // namespace vorn
