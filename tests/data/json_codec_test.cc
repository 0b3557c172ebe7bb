#include "data/json_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/real_text.h"

namespace sorvanta {
namespace {

using vorn::Value;

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonCodecTest, EncodesKindsAndKeyOrder) {
  vorn::Map order;
  order.set(Value("b"), Value(int64_t{1}));
  order.set(Value("a"), Value(50.0));
  order.set(Value("c"), Value());
  struct Case {
    Value value;
    std::string json;
  };
  std::vector<Case> cases = {
      {Value(int64_t{50}), "50"},
      {Value(50.0), "50.0"},
      {Value(-0.0), "-0.0"},
      {Value(0.1), "0.1"},
      {Value(1e21), "1.0e+21"},
      {Value(int64_t{std::numeric_limits<int64_t>::min()}), "-9223372036854775808"},
      {Value(true), "true"},
      {Value(), "null"},
      {Value("a\"b\\c\n\t\x01\x7f é €"), R"("a\"b\\c\n\t\u0001)" "\x7f" R"( é €")"},
      {Value(order), R"({"b":1,"a":50.0,"c":null})"},
      {Value(vorn::List{Value(int64_t{1}), Value(2.0), Value(vorn::Map())}), "[1,2.0,{}]"},
      {Value(vorn::StringList{"x", "y"}), R"(["x","y"])"},
      {Value(vorn::DoubleList{1.0, 2.5}), "[1.0,2.5]"},
      {Value(vorn::IntList{}), "[]"},
      {Value(vorn::BoolList{true, false}), "[true,false]"},
  };
  for (const auto& c : cases) EXPECT_EQ(encodeJson(c.value), c.json);
}

TEST(JsonCodecTest, RefusesValuesWithoutJsonForm) {
  vorn::Map intKey;
  intKey.set(Value(int64_t{1}), Value("x"));
  struct Case {
    const char* name;
    Value value;
    std::string message;
  };
  std::vector<Case> cases = {
      {"NaN", Value(std::nan("")), "Cannot write JSON: NaN has no JSON form"},
      {"infinity", Value(-HUGE_VAL), "Cannot write JSON: -Infinity has no JSON form"},
      {"bytes", Value(vorn::Bytes{1, 2}), "Cannot write JSON: a byte list has no JSON form"},
      {"date-time", Value(vorn::DateTime{}), "Cannot write JSON: a date-time value has no JSON form"},
      {"integer key", Value(intKey), "Cannot write JSON: a map key is not a text"},
      {"bad UTF-8", Value("\xC3\x28"), "Cannot write JSON: a text is not valid UTF-8"},
      {"encoded surrogate", Value("\xED\xA0\x80"), "Cannot write JSON: a text is not valid UTF-8"},
      {"too deep", decodeJson(nested(kJsonMaxDepth)),
       "Cannot write JSON: nesting deeper than 128 levels"},
  };
  // nested(kJsonMaxDepth) decodes; wrap it once more to pass the limit.
  cases.back().value = Value(vorn::List{cases.back().value});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      encodeJson(c.value);
      ADD_FAILURE() << "encoded";
    } catch (const JsonError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(JsonCodecTest, DecodesNumberKindsAndKeepsKeyOrder) {
  struct Case {
    const char* json;
    Value value;
  };
  std::vector<Case> cases = {
      {"50", Value(int64_t{50})},
      {"50.0", Value(50.0)},
      {"5e1", Value(50.0)},
      {"-0", Value(int64_t{0})},
      {"9223372036854775807", Value(std::numeric_limits<int64_t>::max())},
      {"9223372036854775808", Value(9223372036854775808.0)},
      {"-9223372036854775809", Value(-9223372036854775809.0)},
      {R"("\u00e9\ud83d\ude00")", Value("é\xF0\x9F\x98\x80")},
      {" [true, null] ", Value(vorn::List{Value(true), Value()})},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeJson(c.json), c.value) << c.json;

  vorn::Map map = decodeJsonMap(R"({"z":1,"a":{"y":2.5,"b":[]},"z":3})");
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.entries()[0].key, Value("z"));  // a repeated key keeps its place
  EXPECT_EQ(map.entries()[0].value, Value(int64_t{3}));  // and takes the last value
  EXPECT_EQ(encodeJson(map), R"({"z":3,"a":{"y":2.5,"b":[]}})");
}

TEST(JsonCodecTest, MalformedTextFailsWithAClearError) {
  // The parser's own wording follows the library; the position is ours to
  // keep.
  struct Case {
    std::string json;
    std::string messageStart;
  };
  std::vector<Case> cases = {
      {"", "Invalid JSON: parse error at line 1, column 1: "},
      {"{\"a\":1", "Invalid JSON: parse error at line 1, column 7: "},
      {"[1,]", "Invalid JSON: parse error at line 1, column 4: "},
      {"[1] x", "Invalid JSON: parse error at line 1, column 5: "},
      {"{\n\"a\": tru}", "Invalid JSON: parse error at line 2, column 9: "},
      {"1e400", "Invalid JSON: number overflow parsing '1e400'"},
      {nested(kJsonMaxDepth + 1), "Invalid JSON: nesting deeper than 128 levels"},
      {"[1]", "Invalid JSON: expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json.substr(0, 20));
    try {
      decodeJsonMap(c.json);
      ADD_FAILURE() << "decoded";
    } catch (const JsonError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.messageStart.size()), c.messageStart) << e.what();
    }
  }
  EXPECT_THROW(decodeJson("\"\\ud800\""), JsonError);     // lone surrogate escape
  EXPECT_THROW(decodeJson("\"\xC3\x28\""), JsonError);    // bad UTF-8
  EXPECT_NO_THROW(decodeJson(nested(kJsonMaxDepth)));
}

TEST(JsonCodecTest, FormatRealIsShortestWithAPoint) {
  struct Case {
    double value;
    const char* text;
  };
  for (Case c : {Case{50.0, "50.0"}, Case{-12.5, "-12.5"}, Case{0.0, "0.0"}, Case{0.1, "0.1"},
                 Case{1.0 / 3, "0.3333333333333333"}, Case{1e16, "10000000000000000.0"},
                 Case{1e-6, "0.000001"}, Case{1.5e-7, "1.5e-7"}, Case{1e21, "1.0e+21"},
                 Case{5e-324, "5.0e-324"}, Case{1.7976931348623157e308, "1.7976931348623157e+308"},
                 Case{std::nan(""), "NaN"}, Case{HUGE_VAL, "Infinity"}}) {
    EXPECT_EQ(formatReal(c.value), c.text);
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(c.text, nullptr), c.value);
    }
  }
}

}  // namespace
}  // namespace sorvanta
