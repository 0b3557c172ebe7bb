// Reading stored maps of every size: a key met again keeps its first place
// and takes the last value, whether the map is small (its keys compared on
// the stack) or large (a hash index).
#include <gtest/gtest.h>

#include <string>

#include "store/byte_reader.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"

namespace vorn {
namespace {

TEST(MapReadTest, RepeatedKeysInSmallAndLargeMaps) {
  const AdapterRegistry registry = AdapterRegistry::withBuiltIns();
  for (const uint32_t distinct : {3u, 63u, 64u, 65u, 300u}) {
    SCOPED_TRACE(distinct);
    // distinct keys, then "k1" again: count + 1 entries as stored.
    ByteWriter w(registry);
    w.writeByte(11);
    w.writeUint32(distinct + 1);
    for (uint32_t i = 0; i < distinct; ++i) {
      w.write(Value("k" + std::to_string(i)));
      w.write(Value(static_cast<int64_t>(i)));
    }
    w.write(Value("k1"));
    w.write(Value("last"));
    ByteReader r(w.data(), w.size(), registry);
    const Value v = r.read();
    const Map& map = v.asMap();
    ASSERT_EQ(map.size(), distinct);
    EXPECT_EQ(map.entries()[1].key, Value("k1"));
    EXPECT_EQ(map.entries()[1].value, Value("last"));
    EXPECT_EQ(map.entries()[distinct - 1].value, Value(static_cast<int64_t>(distinct - 1)));
  }
}

}  // namespace
}  // namespace vorn
