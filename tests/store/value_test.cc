#include "store/value.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(MapTest, KeepsInsertionOrderAndPlaceOnReplace) {
  Map m;
  m.set("b", 1);
  m.set("a", 2.0);
  m.set("b", "x");
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m.entries()[0].key, Value("b"));
  EXPECT_EQ(m.entries()[0].value, Value("x"));
  EXPECT_EQ(m.entries()[1].value, Value(2.0));
}

TEST(ValueTest, IntegerAndDoubleAreDifferentValues) {
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_EQ(Value(int64_t{1}), Value(1));
  EXPECT_NE(Value(List{Value(1)}), Value(IntList{1}));
}

}  // namespace
}  // namespace vorn
