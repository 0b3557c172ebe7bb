#include "store/value_view.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "store/byte_reader.h"
#include "store/format_error.h"
#include "store/little_endian.h"
#include "store/type_adapters.h"
#include "store/utf8.h"
#include "store/value_depth.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

[[noreturn]] void notEnoughBytes() { throw std::out_of_range("Not enough bytes available."); }

[[noreturn]] void tooDeep() { throw VornError("Value is nested more than 256 levels deep."); }

[[noreturn]] void unknownTypeId(uint8_t typeId) {
  throw VornError("Cannot read, unknown typeId: " + std::to_string(typeId) +
                  ". Did you forget to register an adapter?");
}

double loadDouble(const uint8_t* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
  return std::bit_cast<double>(bits);
}

// The payload size of a value of a caller-registered adapter type (or of a
// built-in one), measured by reading it through its adapter.
size_t adapterPayload(const AdapterRegistry& registry, uint8_t typeId, const uint8_t* p,
                      size_t avail) {
  const TypeAdapter* adapter = registry.adapterForId(typeId);
  if (adapter == nullptr) unknownTypeId(typeId);
  ByteReader reader(p, avail, registry);
  adapter->read(reader);
  return reader.position();
}

// Whether n bytes at p are UTF-8 text: ASCII is told eight bytes at a time,
// anything else goes to the full check.
inline bool isText(const uint8_t* p, size_t n) {
  uint64_t high = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    high |= word;
  }
  for (; i < n; ++i) high |= p[i];
  if ((high & 0x8080808080808080ull) == 0) return true;
  return isValidUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// Walks one value the way ByteReader::read reads it, failing where read
// fails, without building anything.
class Checker {
 public:
  Checker(const uint8_t* data, size_t length, const AdapterRegistry& registry)
      : p_(data), end_(data + length), registry_(registry) {}

  const uint8_t* position() const { return p_; }
  // Whether every map met so far had only distinct text keys.
  bool allMapsDistinct() const { return allMapsDistinct_; }

  // Checks one value; for a map, gives whether its text keys are distinct.
  bool value(int depth) {
    if (depth >= kMaxValueDepth) tooDeep();
    const uint8_t typeId = byte();
    switch (typeId) {
      case 0:
        return false;
      case 1:
        integer();
        return false;
      case 2:
        skip(8);
        return false;
      case 3:
        skip(1);
        return false;
      case 4:
        text(count());
        return false;
      case 5:
        skip(count());
        return false;
      case 6: {
        const uint32_t n = count();
        need(size_t{n} * 8);
        for (uint32_t i = 0; i < n; ++i) integer();
        return false;
      }
      case 7:
        skip(size_t{count()} * 8);
        return false;
      case 8:
        skip(count());
        return false;
      case 9: {
        const uint32_t n = count();
        need(size_t{n} * 4);
        for (uint32_t i = 0; i < n; ++i) text(count());
        return false;
      }
      case 10: {
        const uint32_t n = count();
        need(n);
        for (uint32_t i = 0; i < n; ++i) value(depth + 1);
        return false;
      }
      case 11:
        return map(depth);
      case 12:
        keyList();
        return false;
      default:
        p_ += adapterPayload(registry_, typeId, p_, available());
        return false;
    }
  }

 private:
  size_t available() const { return static_cast<size_t>(end_ - p_); }
  void need(size_t n) const {
    if (n > available()) notEnoughBytes();
  }
  void skip(size_t n) {
    need(n);
    p_ += n;
  }
  uint8_t byte() {
    need(1);
    return *p_++;
  }
  uint32_t count() {
    need(4);
    const uint32_t n = load32(p_);
    p_ += 4;
    return n;
  }
  void integer() {
    need(8);
    if (!std::isfinite(loadDouble(p_))) throw FormatError("Stored integer is not a finite number.");
    p_ += 8;
  }
  void text(size_t n) {
    need(n);
    if (!isText(p_, n)) throw FormatError("Invalid UTF-8 text.");
    p_ += n;
  }

  // A scalar value (null, number, bool, text) read in place, as value()
  // reads it; false for any other kind, which is left unread.
  bool scalar() {
    need(1);
    switch (*p_) {
      case 0:
        ++p_;
        return true;
      case 1:
        ++p_;
        integer();
        return true;
      case 2:
        need(9);
        p_ += 9;
        return true;
      case 3:
        need(2);
        p_ += 2;
        return true;
      case 4:
        ++p_;
        text(count());
        return true;
      default:
        return false;
    }
  }

  bool map(int depth) {
    const uint32_t n = count();
    need(size_t{n} * 2);
    if (depth + 1 >= kMaxValueDepth && n > 0) tooDeep();
    // Whether the keys are distinct texts is told for a record-sized map:
    // each text key's fingerprint goes into a small open hash table of
    // entry numbers, and a fingerprint met again is compared byte by byte
    // with the earlier key.
    constexpr uint32_t kTracked = 64;
    Keys keys;
    bool distinct = n <= kTracked;
    if (distinct) keys.start(n);
    for (uint32_t i = 0; i < n; ++i) {
      need(1);
      const uint8_t* key = p_;
      if (!(*key == 4 && scalar())) {
        value(depth + 1);
        distinct = false;
      }
      if (distinct) distinct = keys.add(key + 5, load32(key + 1));
      if (!scalar()) value(depth + 1);
    }
    if (!distinct) allMapsDistinct_ = false;
    return distinct;
  }

  // The text keys of one map seen so far.
  class Keys {
   public:
    void start(uint32_t n) {
      mask_ = 15;
      while (mask_ + 1 < 2 * size_t{n}) mask_ = mask_ * 2 + 1;
      std::memset(table_, 0, mask_ + 1);
    }
    // Adds a key; false when an equal one is there already.
    bool add(const uint8_t* text, uint32_t size) {
      // Whole words where the key has them (a short copy of a varying
      // length would stall the load that follows it).
      uint64_t head = 0, tail = 0;
      if (size >= 8) {
        std::memcpy(&head, text, 8);
        std::memcpy(&tail, text + size - 8, 8);
      } else {
        for (uint32_t b = 0; b < size; ++b) head |= uint64_t{text[b]} << (8 * b);
      }
      const uint64_t print = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ size;
      for (size_t i = (print >> 32) & mask_;; i = (i + 1) & mask_) {
        const uint8_t held = table_[i];
        if (held == 0) {
          prints_[count_] = print;
          texts_[count_] = text;
          sizes_[count_] = size;
          table_[i] = static_cast<uint8_t>(++count_);
          return true;
        }
        const uint32_t k = held - 1u;
        if (prints_[k] == print && sizes_[k] == size && std::memcmp(texts_[k], text, size) == 0) {
          return false;
        }
      }
    }

   private:
    uint8_t table_[128];  // entry number + 1, 0 when free
    size_t mask_ = 0;
    uint32_t count_ = 0;
    uint64_t prints_[64];
    const uint8_t* texts_[64];
    uint32_t sizes_[64];
  };

  void keyList() {
    const uint32_t n = count();
    skip(byte());
    need(size_t{n} * 2);
    for (uint32_t i = 0; i < n; ++i) {
      switch (byte()) {
        case 0:
          skip(4);
          break;
        case 1:
          text(byte());
          break;
        default:
          throw VornError("Unsupported key type. Frame might be corrupted.");
      }
    }
  }

  const uint8_t* p_;
  const uint8_t* end_;
  const AdapterRegistry& registry_;
  bool allMapsDistinct_ = true;
};

}  // namespace

ValueView::Facts ValueView::check(const uint8_t* data, size_t length,
                                  const AdapterRegistry& registry, size_t* size) {
  Checker checker(data, length, registry);
  Facts facts;
  facts.distinctTextKeys = checker.value(0);
  facts.allMapsDistinct = checker.allMapsDistinct();
  facts.checked = true;
  if (size != nullptr) *size = static_cast<size_t>(checker.position() - data);
  return facts;
}

void ValueView::notEnoughBytes() { vorn::notEnoughBytes(); }

const uint8_t* ValueView::mapEntries(uint32_t& count) const {
  if (size_ < 5) notEnoughBytes();
  count = load32(data_ + 1);
  if (size_t{count} * 2 > size_ - 5) notEnoughBytes();
  return data_ + 5;
}

const uint8_t* ValueView::listItems(uint32_t& count) const {
  if (size_ < 5) notEnoughBytes();
  count = load32(data_ + 1);
  if (size_t{count} > size_ - 5) notEnoughBytes();
  return data_ + 5;
}

std::optional<ValueView> ValueView::find(std::string_view key) const {
  if (typeId() != kMap) return std::nullopt;
  uint32_t count = 0;
  const uint8_t* p = mapEntries(count);
  const uint8_t* const end = data_ + size_;
  std::optional<ValueView> found;
  for (uint32_t i = 0; i < count; ++i) {
    bool match = false;
    if (end - p >= 5 && *p == kString) {
      const uint32_t n = load32(p + 1);
      if (n > static_cast<size_t>(end - p) - 5) notEnoughBytes();
      match = n == key.size() && std::memcmp(p + 5, key.data(), n) == 0;
      p += 5 + size_t{n};
    } else {
      p += skip(p, static_cast<size_t>(end - p), 1);
    }
    const size_t valueSize = skipEntryValue(p, static_cast<size_t>(end - p));
    if (match) {
      found = inner(p, valueSize);
      if (facts_.distinctTextKeys) return found;
    }
    p += valueSize;
  }
  return found;
}

void ValueView::findAll(std::span<const std::string_view> names,
                        std::span<std::optional<ValueView>> out) const {
  for (auto& found : out) found.reset();
  if (names.empty() || typeId() != kMap) return;
  uint32_t count = 0;
  const uint8_t* p = mapEntries(count);
  const uint8_t* const end = data_ + size_;
  size_t left = names.size();  // names not found yet
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* keyText = nullptr;
    uint32_t keySize = 0;
    if (end - p >= 5 && *p == kString) {
      keySize = load32(p + 1);
      if (keySize > static_cast<size_t>(end - p) - 5) notEnoughBytes();
      keyText = p + 5;
      p += 5 + size_t{keySize};
    } else {
      p += skip(p, static_cast<size_t>(end - p), 1);
    }
    const size_t valueSize = skipEntryValue(p, static_cast<size_t>(end - p));
    if (keyText != nullptr) {
      for (size_t n = 0; n < names.size(); ++n) {
        if (names[n].size() != keySize || std::memcmp(names[n].data(), keyText, keySize) != 0)
          continue;
        if (!out[n]) --left;
        out[n] = inner(p, valueSize);
      }
      if (left == 0 && facts_.distinctTextKeys) return;
    }
    p += valueSize;
  }
}

size_t ValueView::encodedSize() const { return skip(data_, size_, 0); }

Value ValueView::decode() const {
  ByteReader reader(data_, size_, *registry_);
  if (facts_.checked) reader.trustChecked(facts_.allMapsDistinct);
  return reader.read();
}

size_t ValueView::skip(const uint8_t* p, size_t avail, int depth) const {
  if (depth >= kMaxValueDepth) tooDeep();
  if (avail == 0) notEnoughBytes();
  const uint8_t typeId = p[0];
  size_t at = 1;
  const auto need = [&](size_t n) {
    if (n > avail - at) notEnoughBytes();
  };
  const auto count = [&]() {
    need(4);
    const uint32_t n = load32(p + at);
    at += 4;
    return n;
  };
  switch (typeId) {
    case 0:
      return 1;
    case 1:
    case 2:
      need(8);
      return 9;
    case 3:
      need(1);
      return 2;
    case 4:
    case 5:
    case 8: {
      const uint32_t n = count();
      need(n);
      return at + n;
    }
    case 6:
    case 7: {
      const size_t n = size_t{count()} * 8;
      need(n);
      return at + n;
    }
    case 9: {
      const uint32_t n = count();
      need(size_t{n} * 4);
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t bytes = count();
        need(bytes);
        at += bytes;
      }
      return at;
    }
    case 10:
    case 11: {
      const uint32_t n = count();
      const uint64_t items = typeId == 11 ? uint64_t{n} * 2 : n;
      need(items);
      for (uint64_t i = 0; i < items; ++i) at += skip(p + at, avail - at, depth + 1);
      return at;
    }
    case 12: {
      const uint32_t n = count();
      need(1);
      const uint8_t nameLength = p[at++];
      need(nameLength);
      at += nameLength;
      need(size_t{n} * 2);
      for (uint32_t i = 0; i < n; ++i) {
        need(1);
        const uint8_t kind = p[at++];
        if (kind == 0) {
          need(4);
          at += 4;
        } else if (kind == 1) {
          need(1);
          const uint8_t bytes = p[at++];
          need(bytes);
          at += bytes;
        } else {
          throw VornError("Unsupported key type. Frame might be corrupted.");
        }
      }
      return at;
    }
    default:
      return at + adapterPayload(*registry_, typeId, p + at, avail - at);
  }
}

}  // namespace vorn
