// StoredFrame: the in-memory entry for one key of an open box. It keeps the
// value encoded and decodes only on read, so opening a large box costs
// little; a deletion has no value.
//
// The encoded bytes either point into the mapped box file or into a buffer
// the frame co-owns (values written after open, boxes opened from memory,
// deciphered values), so the bytes outlive any remapping. `length` is known
// once the frame is encoded or read; `offset` locates the frame in the file
// and stays -1 until it has been written or read.
//
// For unciphered files the checksum is verified lazily on first read
// (sound()), not at open: start-up stays fast and damage costs only the
// frame that holds it.
#ifndef SORVANTA_STORE_STORED_FRAME_H_
#define SORVANTA_STORE_STORED_FRAME_H_

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include "store/box_key.h"
#include "store/value_view.h"

namespace vorn {

// Where the checksum of the frame around a value stands.
enum class FrameCheck : uint8_t {
  kHeld,     // checked and right, or never needed (a value written here)
  kPending,  // loaded from a box file, not yet checked
  kFailed,   // checked and wrong: the frame is damaged
};

// The encoded bytes of one value (type-id byte and payload) and what
// ValueView::check found out about them. A value loaded from a file is
// checked when it is first read, not when its box opens: a value that
// cannot be read (only a faulty writer makes one, since its frame's CRC
// matched) fails the reads of that value and nothing else.
struct EncodedValue {
  const uint8_t* data = nullptr;
  uint32_t size = 0;
  // Filled by the first view(); written by the writer for new values.
  mutable ValueView::Facts facts;
  // Set by StoredFrame::sound().
  mutable FrameCheck frameCheck = FrameCheck::kHeld;
  // Keeps data alive when it is not the box's mapped file; null otherwise.
  std::shared_ptr<const void> owner;

  std::span<const uint8_t> bytes() const { return {data, size}; }
  // Whether data lies in the box's mapped file.
  bool mapped() const { return owner == nullptr && data != nullptr; }
  // The value to read, checked first if it was not yet: fails with the
  // error that decoding it would give. Precondition: frameCheck is kHeld
  // (see StoredFrame::sound).
  ValueView view(const AdapterRegistry& registry) const {
    if (!facts.checked) facts = ValueView::check(data, size, registry);
    return ValueView(data, size, registry, facts);
  }
  // Equal bytes: the same value.
  friend bool operator==(const EncodedValue& a, const EncodedValue& b) {
    return a.size == b.size && (a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
  }
};

struct StoredFrame {
  BoxKey key;
  EncodedValue value;  // empty in a deletion frame
  bool deleted = false;
  std::optional<uint32_t> length;
  int64_t offset = -1;

  // Whether the frame is sound: a frame loaded unchecked has its CRC-32
  // checked now, once (frames loaded this way belong to boxes without a
  // cipher, whose CRC starts from 0), and that it holds this key (the
  // key may come from a snapshot of the keys). Fails with VornError
  // kUnreadableMessage, leaving the frame unchecked, when the mapped file
  // did not hold the bytes (MappingGuard counted a fault while they were
  // read).
  bool sound() const {
    return value.frameCheck == FrameCheck::kHeld ||
           (value.frameCheck == FrameCheck::kPending && checkFrame());
  }
  // Equal keys, values, lengths and deleted flags; the offset takes no part.
  friend bool operator==(const StoredFrame& a, const StoredFrame& b) {
    return a.key == b.key && a.value == b.value && a.length == b.length &&
           a.deleted == b.deleted;
  }

  // A read by position of a frame whose checksum is wrong.
  static constexpr const char* kDamagedMessage =
      "Wrong checksum in vorn file. Box may be corrupted.";
  // A read that found no bytes in the mapped box file.
  static constexpr const char* kUnreadableMessage =
      "Box file was cut short or could not be read. Box may be corrupted.";

 private:
  bool checkFrame() const;
  // Whether the n bytes at p are this frame's key as a frame holds it.
  bool holdsKey(const uint8_t* p, size_t n) const;
};

}  // namespace vorn

#endif  // SORVANTA_STORE_STORED_FRAME_H_
