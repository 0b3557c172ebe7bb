#include "store/key_snapshot.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "store/crc32.h"
#include "store/file_system.h"
#include "store/key_index.h"
#include "store/little_endian.h"
#include "store/utf8.h"

namespace vorn {
namespace {

constexpr char kSnapshotMagic[8] = {'V', 'O', 'R', 'N', 'K', 'E', 'Y', '1'};
constexpr size_t kHeader = 56;
constexpr int64_t kWindow = 4096;

// The CRC-32 of the up to kWindow bytes of box before end, or nothing when
// they cannot all be read.
std::optional<uint32_t> windowCrc(File& box, int64_t end) {
  const int64_t from = std::max<int64_t>(0, end - kWindow);
  uint8_t bytes[kWindow];
  const size_t n = static_cast<size_t>(end - from);
  if (box.readAt(bytes, n, from) != n) return std::nullopt;
  return crc32(bytes, n);
}

}  // namespace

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
    if (snapshot.size_ < static_cast<int64_t>(kHeader + 4)) return std::nullopt;
    snapshot.bytes_.resize(kHeader);
    if (snapshot.file_->readAt(snapshot.bytes_.data(), kHeader, 0) != kHeader) return std::nullopt;
    const uint8_t* p = snapshot.bytes_.data();
    if (std::memcmp(p, kSnapshotMagic, sizeof kSnapshotMagic) != 0) return std::nullopt;
    const FileIdentity identity = box.identity();
    if (load64(p + 8) != identity.device || load64(p + 16) != identity.inode) return std::nullopt;
    snapshot.covered_ = static_cast<int64_t>(load64(p + 24));
    if (snapshot.covered_ < 0 || snapshot.covered_ > box.size()) return std::nullopt;
    if (windowCrc(box, snapshot.covered_) != load32(p + 32)) return std::nullopt;
    snapshot.damaged_ = (load32(p + 36) & 1) != 0;
    snapshot.deleted_ = static_cast<int64_t>(load64(p + 40));
    snapshot.count_ = load64(p + 48);
    // Each entry takes at least 14 bytes.
    const uint64_t body = static_cast<uint64_t>(snapshot.size_) - kHeader - 4;
    if (snapshot.deleted_ < 0 || snapshot.count_ > body / 14) return std::nullopt;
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
    // The header says whether the snapshot describes more of this file;
    // only then is the whole snapshot read and checked.
    uint8_t header[kHeader];
    if (file->readAt(header, kHeader, 0) != kHeader) return -1;
    const FileIdentity identity = box.identity();
    const int64_t size = box.size();
    if (std::memcmp(header, kSnapshotMagic, sizeof kSnapshotMagic) != 0 ||
        load64(header + 8) != identity.device || load64(header + 16) != identity.inode ||
        static_cast<int64_t>(load64(header + 24)) <= size) {
      return -1;
    }
    std::vector<uint8_t> all(static_cast<size_t>(file->size()));
    if (all.size() < kHeader + 4 || file->readAt(all.data(), all.size(), 0) != all.size()) return -1;
    const uint8_t* p = all.data();
    const size_t body = all.size() - 4;
    if (std::memcmp(p, header, kHeader) != 0 || crc32(p, body) != load32(p + body)) return -1;
    // Entries: offset (8), length (4), then the key as a frame holds it.
    int64_t past = 0;
    const uint64_t count = load64(p + 48);
    size_t at = kHeader;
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

bool KeySnapshot::readEntries() {
  try {
    std::vector<uint8_t> all(static_cast<size_t>(size_));
    if (file_->readAt(all.data(), all.size(), 0) != all.size()) return false;
    // The header read at the open must still be the one on disk, and the
    // whole snapshot must match its checksum.
    const size_t body = all.size() - 4;
    if (std::memcmp(all.data(), bytes_.data(), kHeader) != 0 ||
        crc32(all.data(), body) != load32(all.data() + body)) {
      return false;
    }
    bytes_ = std::move(all);
    file_.reset();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool KeySnapshot::loadInto(KeyIndex& index, const uint8_t* mapped) {
  if (file_ && !readEntries()) {
    index.clear();
    return false;
  }
  const uint8_t* p = bytes_.data() + kHeader;
  const uint8_t* end = bytes_.data() + bytes_.size() - 4;
  const FrameList::Node* previous = nullptr;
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
    if (previous != nullptr && index.order()(previous->key(), frame.key) >= 0) break;
    const uint8_t* value = mapped + frame.offset + 4 + keyBytes;
    frame.value = EncodedValue{value, static_cast<uint32_t>(length - 8 - keyBytes), {},
                               FrameCheck::kPending, nullptr};
    index.insert(std::move(frame), false);
    previous = index.frames().last();
    if (i + 1 == count_) {
      if (p != end) break;
      index.addDeleted(deleted_);
      return true;
    }
  }
  if (count_ == 0 && p == end) {
    index.addDeleted(deleted_);
    return true;
  }
  index.clear();
  return false;
}

void KeySnapshot::write(FileSystem& fs, const std::string& boxPath, File& box,
                        const KeyIndex& index, int64_t covered, bool damaged) {
  std::vector<uint8_t> out(kSnapshotMagic, kSnapshotMagic + sizeof kSnapshotMagic);
  const FileIdentity identity = box.identity();
  put64(out, identity.device);
  put64(out, identity.inode);
  put64(out, static_cast<uint64_t>(covered));
  const std::optional<uint32_t> window = windowCrc(box, covered);
  if (!window) throw std::system_error(EIO, std::generic_category(), "read " + boxPath);
  put32(out, *window);
  const size_t flagsAt = out.size();
  put32(out, damaged ? 1 : 0);
  const size_t countsAt = out.size();
  put64(out, 0);  // the deleted-entry count and the frame count, filled below
  put64(out, 0);
  out.reserve(out.size() + index.length() * 40 + 4);
  int64_t deleted = index.deletedCount();
  uint64_t count = 0;
  for (const StoredFrame& frame : index.frames()) {
    if (frame.value.frameCheck == FrameCheck::kFailed || frame.offset < 0 || !frame.length) {
      ++deleted;  // its bytes stay in the file, dead
      out[flagsAt] |= 1;
      continue;
    }
    put64(out, static_cast<uint64_t>(frame.offset));
    put32(out, *frame.length);
    if (frame.key.isInt()) {
      out.push_back(0);
      put32(out, static_cast<uint32_t>(frame.key.asInt()));
    } else {
      const std::string& text = frame.key.asString();
      out.push_back(1);
      out.push_back(static_cast<uint8_t>(text.size()));
      out.insert(out.end(), text.begin(), text.end());
    }
    ++count;
  }
  for (int i = 0; i < 8; ++i) {
    out[countsAt + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(deleted) >> (8 * i));
    out[countsAt + 8 + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i));
  }
  put32(out, crc32(out.data(), out.size()));

  const std::string path = pathFor(boxPath);
  const std::string fresh = path + ".new";
  if (fs.exists(fresh)) fs.remove(fresh);
  {
    std::unique_ptr<File> file = fs.create(fresh);
    size_t done = 0;
    while (done < out.size()) {
      const size_t n = file->writeAt(out.data() + done, out.size() - done, static_cast<int64_t>(done));
      if (n == 0) throw std::system_error(EIO, std::generic_category(), "write " + fresh);
      done += n;
    }
  }
  fs.rename(fresh, path);
}

}  // namespace vorn
