#include "store/key_snapshot.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "store/crc32.h"
#include "store/file_system.h"
#include "store/key_index.h"
#include "store/little_endian.h"
#include "store/snapshot_keys.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

constexpr char kMagic[8] = {'V', 'O', 'R', 'N', 'K', 'E', 'Y', '2'};
constexpr char kOldMagic[8] = {'V', 'O', 'R', 'N', 'K', 'E', 'Y', '1'};
constexpr size_t kHeader = 76;
constexpr size_t kFenceEvery = 256;  // entries per fence key
constexpr size_t kOldHeader = 56;
constexpr int64_t kWindow = 4096;
constexpr size_t kWrittenPiece = 4096;

// The CRC-32 of the up to kWindow bytes of box before end, or nothing when
// they cannot all be read.
std::optional<uint32_t> windowCrc(File& box, int64_t end) {
  const int64_t from = std::max<int64_t>(0, end - kWindow);
  uint8_t bytes[kWindow];
  const size_t n = static_cast<size_t>(end - from);
  if (box.readAt(bytes, n, from) != n) return std::nullopt;
  return crc32(bytes, n);
}

void set64(std::vector<uint8_t>& out, size_t at, uint64_t v) {
  for (int i = 0; i < 8; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

void set32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A key as a frame holds it.
void putKey(std::vector<uint8_t>& out, const BoxKey& key) {
  if (key.isInt()) {
    out.push_back(0);
    put32(out, static_cast<uint32_t>(key.asInt()));
  } else {
    const std::string& text = key.asString();
    out.push_back(1);
    out.push_back(static_cast<uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
  }
}

}  // namespace

KeySnapshot::KeySnapshot() = default;
KeySnapshot::KeySnapshot(KeySnapshot&&) noexcept = default;
KeySnapshot& KeySnapshot::operator=(KeySnapshot&&) noexcept = default;
KeySnapshot::~KeySnapshot() = default;

std::string KeySnapshot::pathFor(const std::string& boxPath) {
  std::string path = boxPath;
  if (path.ends_with(".vorn")) path.resize(path.size() - 5);
  return path + ".keys";
}

std::optional<KeySnapshot> KeySnapshot::read(FileSystem& fs, const std::string& boxPath, File& box) {
  try {
    const std::string path = pathFor(boxPath);
    if (!fs.exists(path)) return std::nullopt;
    KeySnapshot snapshot;
    snapshot.file_ = fs.open(path);
    snapshot.size_ = snapshot.file_->size();
    uint8_t magic[8];
    if (snapshot.size_ < static_cast<int64_t>(kOldHeader + 4) ||
        snapshot.file_->readAt(magic, 8, 0) != 8) {
      return std::nullopt;
    }
    snapshot.oldFormat_ = std::memcmp(magic, kOldMagic, 8) == 0;
    if (!snapshot.oldFormat_ && std::memcmp(magic, kMagic, 8) != 0) return std::nullopt;
    const size_t header = snapshot.oldFormat_ ? kOldHeader : kHeader;
    if (snapshot.size_ < static_cast<int64_t>(header + 4)) return std::nullopt;
    snapshot.header_.resize(header);
    if (snapshot.file_->readAt(snapshot.header_.data(), header, 0) != header) return std::nullopt;
    const uint8_t* p = snapshot.header_.data();
    if (!snapshot.oldFormat_ && crc32(p, kHeader - 4) != load32(p + kHeader - 4)) return std::nullopt;
    const FileIdentity identity = box.identity();
    if (load64(p + 8) != identity.device || load64(p + 16) != identity.inode) return std::nullopt;
    snapshot.covered_ = static_cast<int64_t>(load64(p + 24));
    if (snapshot.covered_ < 0 || snapshot.covered_ > box.size()) return std::nullopt;
    if (windowCrc(box, snapshot.covered_) != load32(p + 32)) return std::nullopt;
    snapshot.damaged_ = (load32(p + 36) & 1) != 0;
    snapshot.deleted_ = static_cast<int64_t>(load64(p + 40));
    snapshot.count_ = load64(p + 48);
    if (snapshot.deleted_ < 0) return std::nullopt;
    const uint64_t body = static_cast<uint64_t>(snapshot.size_) - header - 4;
    if (snapshot.oldFormat_) {
      // Each entry takes at least 14 bytes.
      if (snapshot.count_ > body / 14) return std::nullopt;
    } else {
      snapshot.keyBytes_ = load64(p + 56);
      snapshot.otherKeys_ = load32(p + 64);
      snapshot.fenceBytes_ = load32(p + 68);
      // Each entry takes 16 bytes and its key at least 2.
      if (snapshot.count_ > body / 18 || snapshot.keyBytes_ > body) return std::nullopt;
    }
    return snapshot;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int64_t KeySnapshot::framesPastEnd(FileSystem& fs, const std::string& boxPath, File& box) {
  try {
    const std::string path = pathFor(boxPath);
    if (!fs.exists(path)) return -1;
    std::unique_ptr<File> file = fs.open(path);
    const int64_t fileSize = file->size();
    // The header says whether the snapshot describes more of this file;
    // only then are its entries read and checked.
    uint8_t header[kHeader];
    if (fileSize < static_cast<int64_t>(kOldHeader + 4) || file->readAt(header, kOldHeader, 0) != kOldHeader) {
      return -1;
    }
    const bool old = std::memcmp(header, kOldMagic, 8) == 0;
    if (!old && std::memcmp(header, kMagic, 8) != 0) return -1;
    const FileIdentity identity = box.identity();
    const int64_t size = box.size();
    const int64_t covered = static_cast<int64_t>(load64(header + 24));
    if (load64(header + 8) != identity.device || load64(header + 16) != identity.inode || covered <= size) {
      return -1;
    }
    const uint64_t count = load64(header + 48);
    int64_t past = 0;
    if (!old) {
      if (fileSize < static_cast<int64_t>(kHeader + 4) || file->readAt(header, kHeader, 0) != kHeader ||
          crc32(header, kHeader - 4) != load32(header + kHeader - 4)) {
        return -1;
      }
      // Every entry is read and checked as a read of the keys would.
      const SnapshotKeys keys(std::move(file), static_cast<size_t>(fileSize),
                              SnapshotKeys::Layout{kHeader, count, load64(header + 56), load32(header + 64),
                                                   load32(header + 68), covered});
      for (size_t i = 0; i < keys.size(); ++i) {
        const SnapshotKeys::Entry e = keys.entry(i);
        if (e.offset + static_cast<int64_t>(e.length) > size) ++past;
      }
      return past;
    }
    std::vector<uint8_t> all(static_cast<size_t>(fileSize));
    if (file->readAt(all.data(), all.size(), 0) != all.size()) return -1;
    const uint8_t* p = all.data();
    const size_t body = all.size() - 4;
    if (std::memcmp(p, header, kOldHeader) != 0 || crc32(p, body) != load32(p + body)) return -1;
    // Entries: offset (8), length (4), then the key as a frame holds it.
    size_t at = kOldHeader;
    for (uint64_t i = 0; i < count && at + 14 <= body; ++i) {
      const int64_t end = static_cast<int64_t>(load64(p + at)) + load32(p + at + 8);
      at += 12;
      at += p[at] == 0 ? 5 : 2 + size_t{p[at + 1]};
      if (end > size) ++past;
    }
    return past;
  } catch (const std::exception&) {
    return -1;
  }
}

bool KeySnapshot::loadInto(KeyIndex& index, const uint8_t* mapped) {
  if (!file_) return false;  // taken up once only
  if (oldFormat_) {
    const bool loaded = loadOldFormat(index, mapped);
    file_.reset();
    return loaded;
  }
  try {
    // The header read at the open must still be the one on disk.
    uint8_t header[kHeader];
    if (file_->readAt(header, kHeader, 0) != kHeader || std::memcmp(header, header_.data(), kHeader) != 0) {
      return false;
    }
    auto keys = std::make_shared<SnapshotKeys>(
        std::move(file_), static_cast<size_t>(size_),
        SnapshotKeys::Layout{kHeader, count_, keyBytes_, otherKeys_, fenceBytes_, covered_});
    if (keys->size() > 0) index.setBase(std::move(keys), mapped);
    index.addDeleted(deleted_);
    return true;
  } catch (const std::exception&) {
    index.clear();
    return false;
  }
}

bool KeySnapshot::loadOldFormat(KeyIndex& index, const uint8_t* mapped) {
  std::vector<uint8_t> all;
  try {
    all.resize(static_cast<size_t>(size_));
    if (file_->readAt(all.data(), all.size(), 0) != all.size()) return false;
  } catch (const std::exception&) {
    return false;
  }
  // The header read at the open must still be the one on disk, and the
  // whole snapshot must match its checksum.
  const size_t body = all.size() - 4;
  if (std::memcmp(all.data(), header_.data(), kOldHeader) != 0 ||
      crc32(all.data(), body) != load32(all.data() + body)) {
    return false;
  }
  const uint8_t* p = all.data() + kOldHeader;
  const uint8_t* end = all.data() + body;
  std::optional<BoxKey> previous;
  for (uint64_t i = 0; i < count_; ++i) {
    if (end - p < 14) break;
    StoredFrame frame;
    frame.offset = static_cast<int64_t>(load64(p));
    const uint32_t length = load32(p + 8);
    frame.length = length;
    p += 12;
    size_t keyBytes;
    if (p[0] == 0) {
      frame.key = BoxKey(load32(p + 1));
      keyBytes = 5;
    } else if (p[0] == 1) {
      keyBytes = 2 + size_t{p[1]};
      if (static_cast<size_t>(end - p) < keyBytes) break;
      const std::string_view text(reinterpret_cast<const char*>(p + 2), p[1]);
      if (!isValidUtf8(text)) break;
      frame.key = BoxKey(std::string(text));
    } else {
      break;
    }
    p += keyBytes;
    // A live frame: length, key, a value of at least its type byte, CRC.
    if (frame.offset < 0 || length < 9 + keyBytes ||
        static_cast<uint64_t>(frame.offset) + length > static_cast<uint64_t>(covered_)) {
      break;
    }
    if (previous && index.order()(*previous, frame.key) >= 0) break;
    previous = frame.key;
    const uint8_t* value = mapped + frame.offset + 4 + keyBytes;
    frame.value = EncodedValue{value, static_cast<uint32_t>(length - 8 - keyBytes), {},
                               FrameCheck::kPending, nullptr};
    index.insert(std::move(frame), false);
  }
  if (index.length() == count_ && p == end) {
    index.addDeleted(deleted_);
    return true;
  }
  index.clear();
  return false;
}

void KeySnapshot::write(FileSystem& fs, const std::string& boxPath, File& box,
                        const KeyIndex& index, int64_t covered, bool damaged) {
  std::vector<uint8_t> out(kHeader, 0);
  std::copy(kMagic, kMagic + 8, out.begin());
  const FileIdentity identity = box.identity();
  set64(out, 8, identity.device);
  set64(out, 16, identity.inode);
  set64(out, 24, static_cast<uint64_t>(covered));
  const std::optional<uint32_t> window = windowCrc(box, covered);
  if (!window) throw std::system_error(EIO, std::generic_category(), "read " + boxPath);
  set32(out, 32, *window);
  int64_t deleted = index.deletedCount();
  const FrameList& frames = index.frames();
  out.reserve(kHeader + frames.length() * 16);
  std::vector<uint8_t> keys;
  keys.reserve(frames.length() * 26);
  std::vector<uint32_t> others;
  std::vector<uint8_t> fence;
  uint32_t flags = damaged ? 1 : 0;
  uint64_t count = 0;
  for (auto it = frames.begin(); it != frames.end(); ++it) {
    const size_t keyAt = keys.size();
    int64_t offset;
    uint32_t length;
    if (it.onUnmadeBase()) {
      // Taken from the snapshot under the index, without making its node.
      const FrameList::BaseFrame base = frames.baseFrame(it.baseIndex());
      if (base.failed) {
        ++deleted;  // as a damaged frame with a node, below
        flags |= 1;
        continue;
      }
      offset = base.offset;
      length = base.length;
      keys.insert(keys.end(), base.key.begin(), base.key.end());
    } else {
      const StoredFrame& frame = *it;
      if (frame.value.frameCheck == FrameCheck::kFailed || frame.offset < 0 || !frame.length) {
        ++deleted;  // its bytes stay in the file, dead
        flags |= 1;
        continue;
      }
      offset = frame.offset;
      length = *frame.length;
      putKey(keys, frame.key);
    }
    if (!SnapshotKeys::isRecordId(&keys[keyAt])) others.push_back(static_cast<uint32_t>(count));
    if (count % kFenceEvery == 0) fence.insert(fence.end(), keys.begin() + static_cast<std::ptrdiff_t>(keyAt), keys.end());
    put64(out, static_cast<uint64_t>(offset));
    put32(out, length);
    put32(out, static_cast<uint32_t>(keyAt));
    ++count;
  }
  set32(out, 36, flags);
  set64(out, 40, static_cast<uint64_t>(deleted));
  set64(out, 48, count);
  set64(out, 56, keys.size());
  set32(out, 64, static_cast<uint32_t>(others.size()));
  set32(out, 68, static_cast<uint32_t>(fence.size()));
  set32(out, 72, crc32(out.data(), kHeader - 4));
  out.insert(out.end(), keys.begin(), keys.end());
  keys = std::vector<uint8_t>();
  const size_t tailAt = out.size();
  for (uint32_t entry : others) put32(out, entry);
  out.insert(out.end(), fence.begin(), fence.end());
  for (size_t at = kHeader; at < tailAt; at += kWrittenPiece) {
    put32(out, crc32(out.data() + at, std::min(kWrittenPiece, tailAt - at)));
  }
  put32(out, crc32(out.data() + tailAt, out.size() - tailAt));

  const std::string path = pathFor(boxPath);
  const std::string fresh = path + ".new";
  if (fs.exists(fresh)) fs.remove(fresh);
  {
    std::unique_ptr<File> file = fs.create(fresh);
    writeFullyAt(*file, out.data(), out.size(), 0, fresh);
  }
  fs.rename(fresh, path);
}

}  // namespace vorn
