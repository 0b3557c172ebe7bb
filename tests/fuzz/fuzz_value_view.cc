// Fuzzes reading values in place (ValueView) with hostile bytes. The first
// input byte picks the field name that is looked for; the rest is the value,
// copied into a buffer of exactly its size so that any read past it is
// caught.
//
// Whatever the bytes: no read passes the buffer, every failure is one of the
// store's errors. check() accepts exactly what ByteReader::read accepts, and
// for accepted bytes every field found in place is the field that decoding
// gives (the last of repeated keys), with or without what check found out.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "store/byte_reader.h"
#include "store/key_list.h"
#include "store/type_adapters.h"
#include "store/value_view.h"

namespace {

using namespace vorn;

const AdapterRegistry& registry() {
  static const AdapterRegistry r = AdapterRegistry::withBuiltIns();
  return r;
}

void require(bool ok) {
  if (!ok) __builtin_trap();
}

// Value equality, with key lists (compared by identity there) compared by
// their box name and keys, and doubles by their bits (NaN is NaN).
bool same(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::kDouble:
      return std::bit_cast<uint64_t>(a.asDouble()) == std::bit_cast<uint64_t>(b.asDouble());
    case Value::Kind::kDoubleList:
      // memcmp wants real pointers even for no bytes: an empty list has none.
      return a.asDoubleList().size() == b.asDoubleList().size() &&
             (a.asDoubleList().empty() ||
              std::memcmp(a.asDoubleList().data(), b.asDoubleList().data(),
                          a.asDoubleList().size() * sizeof(double)) == 0);
    case Value::Kind::kKeyList:
      return a.asKeyList()->boxName() == b.asKeyList()->boxName() &&
             a.asKeyList()->keys() == b.asKeyList()->keys();
    case Value::Kind::kList: {
      const List& x = a.asList();
      const List& y = b.asList();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!same(x[i], y[i])) return false;
      return true;
    }
    case Value::Kind::kMap: {
      const auto& x = a.asMap().entries();
      const auto& y = b.asMap().entries();
      if (x.size() != y.size()) return false;
      for (size_t i = 0; i < x.size(); ++i)
        if (!same(x[i].key, y[i].key) || !same(x[i].value, y[i].value)) return false;
      return true;
    }
    default:
      return a == b;
  }
}

constexpr std::string_view kNames[] = {"id", "name", "price", "createdAt", "", "a", "items"};

// Every in-place read, none of which may pass the buffer.
void readAnyway(const ValueView& view, std::string_view name) {
  try {
    (void)view.find(name);
  } catch (const std::exception&) {
  }
  try {
    std::vector<std::optional<ValueView>> found(2);
    const std::string_view names[] = {name, "id"};
    view.findAll(names, found);
  } catch (const std::exception&) {
  }
  try {
    (void)view.encodedSize();
  } catch (const std::exception&) {
  }
  try {
    if (view.isString()) (void)view.text();
    if (view.isMap()) {
      view.forEachEntry([](const ValueView& key, const ValueView& value) {
        (void)key.typeId();
        (void)value.typeId();
        return true;
      });
    }
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view name = kNames[data[0] % std::size(kNames)];
  const std::unique_ptr<uint8_t[]> bytes(new uint8_t[size - 1]);
  std::copy(data + 1, data + size, bytes.get());
  const uint8_t* value = bytes.get();
  const size_t length = size - 1;

  readAnyway(ValueView(value, length, registry()), name);

  std::optional<Value> decoded;
  size_t readSize = 0;
  try {
    ByteReader reader(value, length, registry());
    decoded = reader.read();
    readSize = reader.position();
  } catch (const std::exception&) {
  }
  std::optional<ValueFacts> facts;
  size_t checkedSize = 0;
  try {
    facts = ValueView::check(value, length, registry(), &checkedSize);
  } catch (const std::exception&) {
  }
  require(facts.has_value() == decoded.has_value());
  if (!decoded) return 0;
  require(checkedSize == readSize);

  for (const ValueView& view :
       {ValueView(value, length, registry(), *facts), ValueView(value, length, registry())}) {
    require(view.encodedSize() == readSize);
    require(same(view.decode(), *decoded));
    readAnyway(view, name);
    if (!decoded->isMap()) {
      require(!view.find(name).has_value());
      continue;
    }
    const Map& map = decoded->asMap();
    const std::optional<ValueView> found = view.find(name);
    const Value* expected = map.find(name);
    require(found.has_value() == (expected != nullptr));
    if (found) require(same(found->decode(), *expected));
    for (const MapEntry& e : map.entries()) {
      if (!e.key.isString()) continue;
      const std::optional<ValueView> field = view.find(e.key.asString());
      require(field.has_value() && same(field->decode(), e.value));
    }
  }
  return 0;
}
