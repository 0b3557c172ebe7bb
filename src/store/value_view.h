// ValueView: one typed value read in place from its encoded bytes (the
// type-id byte and payload of the value encoding), without decoding it into
// a Value. A box keeps its values encoded; a reader that only tests a few
// fields of a record finds them here and decodes only what it needs.
//
// A view does not own its bytes: they must outlive it (a box's views stay
// valid until the next write to, or the close of, that box). The value is
// the first one in [data, data + size); bytes after it are not looked at.
//
// Every read is bounds-checked, whatever the bytes hold: a value that runs
// past the end fails with std::out_of_range "Not enough bytes available.",
// an unknown type id with the reader's VornError, nesting deeper than
// kMaxValueDepth with its VornError. Text is handed out as the stored bytes;
// check() (which a box runs on every value it loads or writes) is what
// refuses malformed UTF-8.
#ifndef SORVANTA_STORE_VALUE_VIEW_H_
#define SORVANTA_STORE_VALUE_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "store/value.h"

namespace vorn {

class AdapterRegistry;

// What ValueView::check found out about a value.
struct ValueFacts {
  // The bytes passed check: reading them needs no second look at the text.
  bool checked = false;
  // The value is a map and no two of its text keys are equal, so the first
  // entry of a key is its only one.
  bool distinctTextKeys = false;
  // Every map in the value (at any depth, itself included) has only text
  // keys and no two equal ones, so decoding needs no search for repeats.
  bool allMapsDistinct = false;
};

class ValueView {
 public:
  using Facts = ValueFacts;

  // The type ids of the value encoding that readers test for.
  static constexpr uint8_t kNull = 0;
  static constexpr uint8_t kInt = 1;
  static constexpr uint8_t kDouble = 2;
  static constexpr uint8_t kBool = 3;
  static constexpr uint8_t kString = 4;
  static constexpr uint8_t kList = 10;
  static constexpr uint8_t kMap = 11;

  // registry must outlive the view. facts are those that check() gave for
  // these bytes (the default claims nothing).
  ValueView(const uint8_t* data, size_t size, const AdapterRegistry& registry, Facts facts = {})
      : data_(data), size_(size), registry_(&registry), facts_(facts) {}

  // Checks that the bytes start with one whole value that ByteReader::read
  // reads back without error, and fails with the error that read would
  // give. Gives the facts learnt on the way and, in size, the bytes the
  // value spans. Reads each byte once and allocates nothing (values of
  // adapter types are read through their adapter).
  static Facts check(const uint8_t* data, size_t length, const AdapterRegistry& registry,
                     size_t* size = nullptr);

  const uint8_t* data() const { return data_; }
  size_t bufferSize() const { return size_; }
  const AdapterRegistry& registry() const { return *registry_; }

  uint8_t typeId() const {
    if (size_ == 0) notEnoughBytes();
    return data_[0];
  }
  bool isNull() const { return typeId() == kNull; }
  bool isString() const { return typeId() == kString; }
  bool isMap() const { return typeId() == kMap; }
  bool isList() const { return typeId() == kList; }

  // The stored bytes of a text value. Precondition: isString().
  std::string_view text() const {
    if (size_ < 5) notEnoughBytes();
    const uint32_t n = uint32_t{data_[1]} | uint32_t{data_[2]} << 8 | uint32_t{data_[3]} << 16 |
                       uint32_t{data_[4]} << 24;
    if (n > size_ - 5) notEnoughBytes();
    return std::string_view(reinterpret_cast<const char*>(data_ + 5), n);
  }

  // The value of a map under the text key `key`: the last entry of that key,
  // as decoding keeps it (the first when the map is known to hold distinct
  // text keys, which saves reading the entries after it). Nothing when the
  // map has no such entry or the value is not a map.
  std::optional<ValueView> find(std::string_view key) const;

  // find for several keys in one walk over the map: out[i] becomes what
  // find(names[i]) gives. Precondition: out.size() == names.size().
  void findAll(std::span<const std::string_view> names,
               std::span<std::optional<ValueView>> out) const;

  // Calls visit(key, value) for every entry of a map, in stored order, until
  // it gives false. Precondition: isMap().
  template <typename Visit>
  void forEachEntry(Visit visit) const;

  // Calls visit(item) for every item of a list (type id kList), in order,
  // until it gives false. Precondition: isList().
  template <typename Visit>
  void forEachItem(Visit visit) const;

  // The number of bytes the value spans.
  size_t encodedSize() const;

  // The value decoded (ByteReader::read over the bytes; checked bytes are
  // read without checking their text again).
  Value decode() const;

  const Facts& facts() const { return facts_; }

 private:
  // Fails with the reader's std::out_of_range.
  [[noreturn]] static void notEnoughBytes();
  // The bytes of the value at p (avail bytes left), nested depth levels
  // below the view's value.
  size_t skip(const uint8_t* p, size_t avail, int depth) const;
  // skip, with the kinds that records hold most read here.
  size_t skipEntryValue(const uint8_t* p, size_t avail) const {
    if (avail >= 9) {
      switch (p[0]) {
        case kNull:
          return 1;
        case kInt:
        case kDouble:
          return 9;
        case kBool:
          return 2;
        case kString: {
          const size_t n = uint32_t{p[1]} | uint32_t{p[2]} << 8 | uint32_t{p[3]} << 16 |
                           uint32_t{p[4]} << 24;
          if (n <= avail - 5) return 5 + n;
          break;
        }
        default:
          break;
      }
    }
    return skip(p, avail, 1);
  }
  // A view of a value inside this one, which shares what check found.
  ValueView inner(const uint8_t* p, size_t size) const {
    return ValueView(p, size, *registry_,
                     Facts{facts_.checked, facts_.allMapsDistinct, facts_.allMapsDistinct});
  }
  // The entry count of the map that starts at data_, and the first entry.
  const uint8_t* mapEntries(uint32_t& count) const;
  // The item count of the list that starts at data_, and the first item.
  const uint8_t* listItems(uint32_t& count) const;

  const uint8_t* data_;
  size_t size_;
  const AdapterRegistry* registry_;
  Facts facts_;
};

template <typename Visit>
void ValueView::forEachEntry(Visit visit) const {
  uint32_t count = 0;
  const uint8_t* p = mapEntries(count);
  const uint8_t* end = data_ + size_;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t keySize = skip(p, static_cast<size_t>(end - p), 1);
    const ValueView key = inner(p, keySize);
    p += keySize;
    const size_t valueSize = skip(p, static_cast<size_t>(end - p), 1);
    const ValueView value = inner(p, valueSize);
    p += valueSize;
    if (!visit(key, value)) return;
  }
}

template <typename Visit>
void ValueView::forEachItem(Visit visit) const {
  uint32_t count = 0;
  const uint8_t* p = listItems(count);
  const uint8_t* end = data_ + size_;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t itemSize = skip(p, static_cast<size_t>(end - p), 1);
    const ValueView item = inner(p, itemSize);
    p += itemSize;
    if (!visit(item)) return;
  }
}

}  // namespace vorn

#endif  // SORVANTA_STORE_VALUE_VIEW_H_
