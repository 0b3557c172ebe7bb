// ByteReader: typed values. Every count is checked against the bytes left
// (times the least size of one item) before anything is allocated for it.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>

#include "store/byte_reader.h"
#include "store/format_error.h"
#include "store/key_list.h"
#include "store/type_adapters.h"
#include "store/utf8.h"
#include "store/vorn_error.h"

namespace vorn {
namespace {

size_t mix(size_t seed, size_t h) { return seed ^ (h + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2)); }

size_t hashDouble(double d) { return d == 0 ? 0 : std::hash<double>{}(d); }

// A hash consistent with Value's ==, so that a stored map's keys are told
// apart in linear time however many entries hostile data claims.
size_t hashValue(const Value& v) {
  size_t h = static_cast<size_t>(v.kind());
  switch (v.kind()) {
    case Value::Kind::kInt: return mix(h, std::hash<int64_t>{}(v.asInt()));
    case Value::Kind::kDouble: return mix(h, hashDouble(v.asDouble()));
    case Value::Kind::kBool: return mix(h, v.asBool());
    case Value::Kind::kString: return mix(h, std::hash<std::string>{}(v.asString()));
    case Value::Kind::kBytes:
      for (uint8_t b : v.asBytes()) h = mix(h, b);
      return h;
    case Value::Kind::kIntList:
      for (int64_t i : v.asIntList()) h = mix(h, std::hash<int64_t>{}(i));
      return h;
    case Value::Kind::kDoubleList:
      for (double d : v.asDoubleList()) h = mix(h, hashDouble(d));
      return h;
    case Value::Kind::kBoolList:
      for (bool b : v.asBoolList()) h = mix(h, b);
      return h;
    case Value::Kind::kStringList:
      for (const auto& s : v.asStringList()) h = mix(h, std::hash<std::string>{}(s));
      return h;
    case Value::Kind::kList:
      for (const auto& item : v.asList()) h = mix(h, hashValue(item));
      return h;
    case Value::Kind::kMap:
      for (const auto& e : v.asMap().entries()) h = mix(mix(h, hashValue(e.key)), hashValue(e.value));
      return h;
    case Value::Kind::kDateTime:
      return mix(mix(h, std::hash<int64_t>{}(v.asDateTime().microsSinceEpoch)), v.asDateTime().isUtc);
    case Value::Kind::kZonelessDateTime:
      return mix(h, std::hash<int64_t>{}(v.asZonelessDateTime().microsSinceEpoch));
    case Value::Kind::kBigInt: return mix(h, std::hash<std::string>{}(v.asBigInt().decimal));
    default: return h;
  }
}

}  // namespace

Value ByteReader::read() {
  Value value;
  readInto(value);
  return value;
}

void ByteReader::readInto(Value& out) {
  ValueDepthGuard guard(depth_);
  const uint8_t typeId = readByte();
  switch (typeId) {
    case 0: out = Value(); return;
    case 1: out.emplace<int64_t>(readInt()); return;
    case 2: out.emplace<double>(readDouble()); return;
    case 3: out.emplace<bool>(readBool()); return;
    case 4: {
      const uint32_t n = readUint32();
      require(n);
      const std::string_view text(reinterpret_cast<const char*>(data_ + position_), n);
      if (!checkedText_ && !isValidUtf8(text)) throw FormatError("Invalid UTF-8 text.");
      out.emplace<std::string>(text);
      position_ += n;
      return;
    }
    case 5: out.emplace<Bytes>(readByteList()); return;
    case 6: out.emplace<IntList>(readIntList()); return;
    case 7: out.emplace<DoubleList>(readDoubleList()); return;
    case 8: out = Value(readBoolList()); return;
    case 9: out.emplace<StringList>(readStringList()); return;
    case 10: readListInto(out.emplace<List>()); return;
    case 11: readMapInto(out.emplace<Map>()); return;
    case 12: out.emplace<std::shared_ptr<KeyList>>(readKeyList()); return;
    default: break;
  }
  const TypeAdapter* adapter = registry_.adapterForId(typeId);
  if (!adapter) {
    throw VornError("Cannot read, unknown typeId: " + std::to_string(typeId) +
                    ". Did you forget to register an adapter?");
  }
  out = adapter->read(*this);
}

int64_t ByteReader::readInt() {
  const double d = readDouble();
  if (!std::isfinite(d)) throw FormatError("Stored integer is not a finite number.");
  // The writer turns integers near the int64 ends into +-2^63, which no
  // int64 holds: saturate instead of converting out of range.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (d >= kTwo63) return std::numeric_limits<int64_t>::max();
  if (d < -kTwo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(d);
}

bool ByteReader::readBool() { return readByte() != 0; }

Bytes ByteReader::readByteList() { return readBytes(readUint32()); }

IntList ByteReader::readIntList() {
  const uint32_t count = readUint32();
  requireItems(count, 8);
  IntList list;
  list.reserve(count);
  for (uint32_t i = 0; i < count; ++i) list.push_back(readInt());
  return list;
}

DoubleList ByteReader::readDoubleList() {
  const uint32_t count = readUint32();
  requireItems(count, 8);
  DoubleList list;
  list.reserve(count);
  for (uint32_t i = 0; i < count; ++i) list.push_back(readDouble());
  return list;
}

BoolList ByteReader::readBoolList() {
  const uint32_t count = readUint32();
  requireItems(count, 1);
  BoolList list;
  list.reserve(count);
  for (uint32_t i = 0; i < count; ++i) list.push_back(readBool());
  return list;
}

StringList ByteReader::readStringList() {
  const uint32_t count = readUint32();
  requireItems(count, 4);  // each item has at least its byte count
  StringList list;
  list.reserve(count);
  for (uint32_t i = 0; i < count; ++i) list.push_back(readString());
  return list;
}

List ByteReader::readList() {
  List list;
  readListInto(list);
  return list;
}

void ByteReader::readListInto(List& list) {
  const uint32_t count = readUint32();
  requireItems(count, 1);  // each item has at least its type-id byte
  list.reserve(count);
  for (uint32_t i = 0; i < count; ++i) readInto(list.emplace_back());
}

Map ByteReader::readMap() {
  Map map;
  readMapInto(map);
  return map;
}

void ByteReader::readMapInto(Map& map) {
  const uint32_t count = readUint32();
  requireItems(count, 2);  // each entry has at least two type-id bytes
  std::vector<MapEntry>& entries = map.entries();
  entries.reserve(count);  // no entry moves while the map is read
  if (distinctMaps_) {
    // Checked bytes whose maps hold no repeated key: each entry read in place.
    for (uint32_t i = 0; i < count; ++i) {
      MapEntry& entry = entries.emplace_back();
      readInto(entry.key);
      readInto(entry.value);
    }
    return;
  }
  // A key met again replaces the earlier value and keeps its place. Records
  // hold a few dozen keys: their key hashes are compared in a small array on
  // the stack, and only a larger map gets a hash index (a node per entry).
  constexpr uint32_t kSmallMap = 64;
  size_t smallHashes[kSmallMap];
  std::unordered_multimap<size_t, size_t> index;
  if (count > kSmallMap) index.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    MapEntry& entry = entries.emplace_back();
    readInto(entry.key);
    readInto(entry.value);
    const size_t h = hashValue(entry.key);
    const size_t last = entries.size() - 1;
    MapEntry* earlier = nullptr;
    if (count <= kSmallMap) {
      for (size_t j = 0; j < last && !earlier; ++j) {
        if (smallHashes[j] == h && entries[j].key == entry.key) earlier = &entries[j];
      }
    } else {
      auto [first, end] = index.equal_range(h);
      for (auto it = first; it != end && !earlier; ++it) {
        if (entries[it->second].key == entry.key) earlier = &entries[it->second];
      }
    }
    if (earlier) {
      earlier->value = std::move(entry.value);
      entries.pop_back();
      continue;
    }
    if (count <= kSmallMap) {
      smallHashes[last] = h;
    } else {
      index.emplace(h, last);
    }
  }
}

std::shared_ptr<KeyList> ByteReader::readKeyList() {
  const uint32_t count = readUint32();
  const uint8_t nameLength = readByte();
  const Bytes name = readBytes(nameLength);
  requireItems(count, 2);  // each key has at least a kind byte and one more
  std::vector<BoxKey> keys;
  keys.reserve(count);
  for (uint32_t i = 0; i < count; ++i) keys.push_back(decodeKey());
  return std::make_shared<KeyList>(
      latin1ToUtf8(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())),
      std::move(keys), registry_.keyListResolver());
}

}  // namespace vorn
