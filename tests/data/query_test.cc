// Queries: conditions, null handling, mixed kinds, text search, order,
// window, the query body and the errors of reading one.
#include "data/query.h"
#include "data/query_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QCoroTask>

#include "data/await_task.h"
#include "data/json_codec.h"
#include "data/value_order.h"
#include "store/byte_writer.h"
#include "store/type_adapters.h"

namespace sorvanta {
namespace {

using vorn::List;
using vorn::Map;
using vorn::Value;

// A query over a fixed list of values, given in key order, encoded as a
// box holds them.
class ListQuery : public Query {
 public:
  explicit ListQuery(const std::vector<Value>& values) : Query("items") {
    for (const Value& v : values) {
      vorn::ByteWriter writer(registry_);
      writer.write(v);
      encoded_.push_back(writer.toBytes());
    }
  }
  QCoro::Task<std::vector<Map>> get() override {
    QueryRun run(*this);
    for (const auto& bytes : encoded_) {
      run.offer(vorn::ValueView(bytes.data(), bytes.size(), registry_,
                                vorn::ValueView::check(bytes.data(), bytes.size(), registry_)));
    }
    co_return run.finish();
  }

 private:
  const vorn::AdapterRegistry registry_ = vorn::AdapterRegistry::withBuiltIns();
  std::vector<vorn::Bytes> encoded_;
};

// The "id" of every map, in order; "-" for a map without one.
std::string ids(const std::vector<Map>& maps) {
  std::string out;
  for (const auto& m : maps) {
    const Value* id = m.find(std::string_view("id"));
    out += (out.empty() ? "" : ",") + (id ? valueText(*id) : std::string("-"));
  }
  return out;
}

std::vector<Map> run(ListQuery& q) { return testing::awaitTask(q.get()); }

// Five records as a box would hold them, in key order.
std::vector<Value> fixture() {
  return {
      Map{{"id", "a"}, {"name", "Apple"}, {"price", 1}, {"sku", "XABY-1"}, {"qty", 9}},
      Map{{"id", "b"}, {"name", "Banana"}, {"price", 1.0}, {"sku", nullptr}, {"qty", 10}},
      Map{{"id", "c"}, {"name", "cherry"}, {"price", 2.5}, {"qty", "10"}},
      Map{{"id", "d"}, {"name", "Date"}, {"price", nullptr}, {"qty", "9"}},
      Map{{"id", "e"}, {"name", "Ação"}, {"price", 1234}, {"qty", 1234}},
  };
}

struct ConditionCase {
  const char* name;
  FieldFilter filter;
  const char* expected;
};

TEST(QueryTest, ConditionsTable) {
  const ConditionCase cases[] = {
      {"equal text", {.field = "name", .isEqualTo = "Date"}, "d"},
      {"equal is exact", {.field = "name", .isEqualTo = "date"}, ""},
      {"integer equals real", {.field = "price", .isEqualTo = 1.0}, "a,b"},
      {"real equals integer", {.field = "price", .isEqualTo = 1}, "a,b"},
      {"number never equals text", {.field = "qty", .isEqualTo = 10}, "b"},
      {"not equal keeps null and absent", {.field = "price", .isNotEqualTo = 1}, "c,d,e"},
      {"not equal on absent field", {.field = "sku", .isNotEqualTo = "XABY-1"}, "b,c,d,e"},
      {"null: absent or null", {.field = "sku", .isNull = true}, "b,c,d,e"},
      {"not null", {.field = "sku", .isNull = false}, "a"},
      {"isNull wins over equality",
       {.field = "price", .isEqualTo = 2.5, .isNull = false},
       "a,b,c,e"},
      {"less than skips null", {.field = "price", .isLessThan = 3}, "a,b,c"},
      {"less or equal", {.field = "price", .isLessThanOrEqualTo = 2.5}, "a,b,c"},
      {"greater than", {.field = "price", .isGreaterThan = 1}, "c,e"},
      {"greater or equal", {.field = "price", .isGreaterThanOrEqualTo = 2.5}, "c,e"},
      {"range together", {.field = "price", .isLessThan = 100, .isGreaterThan = 1}, "c"},
      {"text range by code units", {.field = "name", .isLessThan = "a"}, "a,b,d,e"},
      // A number against a text compares their text forms: "10" < "9".
      {"mixed kinds by text form", {.field = "qty", .isGreaterThan = "1234"}, "a,d"},
      {"where in", {.field = "price", .whereIn = List{2.5, 1234, "1"}}, "c,e"},
      {"where in finds null", {.field = "price", .whereIn = List{nullptr}}, "d"},
      {"where in on absent", {.field = "sku", .whereIn = List{nullptr}}, "b,c,d,e"},
      {"where not in", {.field = "price", .whereNotIn = List{1.0, nullptr}}, "c,e"},
      {"empty where in", {.field = "price", .whereIn = List{}}, ""},
      {"no condition set", {.field = "price"}, "a,b,c,d,e"},
  };
  for (const auto& c : cases) {
    ListQuery q(fixture());
    q.where(c.filter);
    EXPECT_EQ(ids(run(q)), c.expected) << c.name;
  }
}

TEST(QueryTest, EveryConditionAndSearchMustHold) {
  ListQuery q(fixture());
  q.where({.field = "price", .isGreaterThanOrEqualTo = 1})
      .where({.field = "price", .isLessThan = 2})
      .search({"name"}, "an");
  EXPECT_EQ(ids(run(q)), "b");
}

TEST(QueryTest, AFieldNamedManyTimesCountsOnceAndIsReadAfreshForEachMap) {
  ListQuery q(fixture());
  for (int i = 0; i < 3; ++i) q.where({.field = "price", .isGreaterThanOrEqualTo = 1});
  q.where({.field = "price", .isLessThan = 2}).search({"name", "name", "sku", "name"}, "an");
  EXPECT_EQ(ids(run(q)), "b");

  // A number's text form and a decoded value belong to one map only.
  for (const auto& [text, expected] : {std::pair{"10", "b,c"}, std::pair{"23", "e"}}) {
    ListQuery numbers(fixture());
    numbers.search({"qty", "qty"}, text).search({"qty"}, text).where({.field = "qty", .isNotEqualTo = 9});
    EXPECT_EQ(ids(run(numbers)), expected) << text;
  }
}

TEST(QueryTest, ListsOfManyValuesFindEqualNumbersAndTexts) {
  // Long lists are looked up by value: every number kind, texts by their
  // bytes, other values one by one; NaN equals nothing.
  List many;
  for (int i = 0; i < 500; ++i) many.emplace_back(100000 + i);
  List in = many;
  in.insert(in.end(), {Value(2.5), Value(1234.0), Value("9"), Value(std::nan("")), Value(nullptr)});
  const struct {
    const char* field;
    bool notIn;
    const char* expected;
  } cases[] = {
      {"price", false, "c,d,e"},  // 2.5, null, 1234 as a real
      {"qty", false, "d,e"},      // the text "9", 1234 as an integer
      {"price", true, "a,b"},
      {"name", false, ""},
  };
  for (const auto& c : cases) {
    ListQuery q(fixture());
    FieldFilter f{.field = c.field};
    (c.notIn ? f.whereNotIn : f.whereIn) = in;
    q.where(f);
    EXPECT_EQ(ids(run(q)), c.expected) << c.field << (c.notIn ? " not in" : " in");
  }
}

TEST(ValueOrderTest, LowerTextLowersEveryCharacterAsQtDoes) {
  // Every code point, in runs that also mix in capitals and ASCII.
  std::string run;
  for (char32_t cp = 0; cp <= 0x10ffff; ++cp) {
    if (cp >= 0xd800 && cp <= 0xdfff) continue;
    run += QString::fromUcs4(&cp, 1).toStdString();
    if (cp % 7 == 0) run += "Ab";
    if (run.size() > 8192 || cp == 0x10ffff) {
      ASSERT_EQ(lowerText(run), QString::fromStdString(run).toLower().toStdString()) << "near U+" << std::hex << static_cast<uint32_t>(cp);
      run.clear();
    }
  }
  // Text that is not UTF-8 is read as Qt reads it.
  for (const char* bad : {"A\xff", "\xc3", "\xe0\x80\x80" "B", "\xed\xa0\x80"})
    EXPECT_EQ(lowerText(bad), QString::fromUtf8(bad).toLower().toStdString()) << bad;
}

struct SearchCase {
  const char* name;
  std::vector<std::string> fields;
  const char* text;
  const char* expected;
};

TEST(QueryTest, TextSearchTable) {
  const SearchCase cases[] = {
      {"case folded, other field", {"name", "sku"}, "AB", "a"},
      {"number by its text form", {"qty"}, "23", "e"},
      {"real by its text form", {"price"}, "2.5", "c"},
      {"integer-valued real shows .0", {"price"}, "1.0", "b"},
      {"non-ASCII letters fold", {"name"}, "AÇÃ", "e"},
      {"empty text matches all", {"sku"}, "", "a,b,c,d,e"},
      {"no fields matches nothing", {}, "a", ""},
      {"absent field is empty text", {"nothere"}, "a", ""},
  };
  for (const auto& c : cases) {
    ListQuery q(fixture());
    q.search(c.fields, c.text);
    EXPECT_EQ(ids(run(q)), c.expected) << c.name;
  }
}

// The search of one text in another: case folded, found wherever it
// starts, also where a partial match must be given up part way (the cases
// a search that goes on after a mismatch must get right).
TEST(QueryTest, TextNeedleFindsEveryOccurrenceShape) {
  const struct {
    std::string text;
    std::string query;
    bool found;
  } cases[] = {
      {"xaby", "AB", true},
      {"aaab", "aab", true},
      {"abababc", "ababc", true},
      {"aabaabaaa", "aabaaa", true},
      {"abcabd", "ABD", true},
      {"abcab", "abd", false},
      {"abc", "abcd", false},
      {"", "a", false},
      {"", "", true},
      {"abc", "", true},
      {"ÂNIA ARAÚJO", "âni", true},
      {"ÂNIA ARAÚJO", "aÚJ", true},
      {"ÂNIA", "ania", false},
      {"SKU-0042", "-004", true},
      {"SKU-0042", "-0043", false},
      {"Pão", "ÃO", true},
      {std::string(200'000, 'a') + "b", std::string(1000, 'A') + "B", true},
      {std::string(200'000, 'a'), std::string(1000, 'a') + "b", false},
      {"Ma" + std::string(50'000, 'a') + "Ção", "aaçã", true},
  };
  for (const auto& c : cases) {
    const TextNeedle needle(lowerText(c.query));
    EXPECT_EQ(needle.inText(c.text), c.found)
        << c.text.substr(0, 20) << " / " << c.query.substr(0, 20);
    EXPECT_EQ(fieldTextContains(std::optional<vorn::ValueView>(), needle), c.query.empty());
  }
}

struct OrderCase {
  const char* name;
  const char* field;
  bool descending;
  const char* expected;
};

TEST(QueryTest, OrderTable) {
  const OrderCase cases[] = {
      // "d" holds null: first when ascending, last when descending.
      {"numbers ascending, null first", "price", false, "d,a,b,c,e"},
      {"numbers descending, null last", "price", true, "e,c,a,b,d"},
      {"texts by code units", "name", false, "a,e,b,d,c"},
      {"absent field everywhere keeps key order", "nothere", false, "a,b,c,d,e"},
  };
  for (const auto& c : cases) {
    ListQuery q(fixture());
    q.orderBy(c.field).descending(c.descending);
    EXPECT_EQ(ids(run(q)), c.expected) << c.name;
  }
}

TEST(QueryTest, NumbersOrderByValueTextsByCodeUnitsMixedByTextForm) {
  const struct {
    Value x, y;
    const char* expected;
  } cases[] = {
      {9, 10, "9,10"},
      {"9", "10", "10,9"},
      {9.5, 10, "9.5,10"},
      {10, "9", "10,9"},  // "10" against "9"
      {"10", 9, "10,9"},
      // U+FF61 is one UTF-16 unit above the surrogates; U+1F600 is a pair
      // (D83D DE00), so it sorts first although its code point is higher.
      {"\uFF61", "\U0001F600", "\U0001F600,\uFF61"},
      {"ab", "Ab", "Ab,ab"},
  };
  for (const auto& c : cases) {
    ListQuery q({Value(Map{{"id", c.x}, {"v", c.x}}), Value(Map{{"id", c.y}, {"v", c.y}})});
    q.orderBy("v");
    EXPECT_EQ(ids(run(q)), c.expected);
  }
}

struct WindowCase {
  const char* name;
  std::optional<int64_t> limit;
  int64_t offset;
  const char* expected;
};

TEST(QueryTest, OffsetAndLimitAfterTheOrder) {
  const WindowCase cases[] = {
      {"limit", 2, 0, "e,c"},         {"offset", std::nullopt, 3, "b,d"},
      {"both", 2, 1, "c,a"},          {"limit 0", 0, 0, ""},
      {"offset past end", 2, 9, ""},  {"negative offset ignored", 1, -4, "e"},
      {"limit past end", 99, 4, "d"},
  };
  for (const auto& c : cases) {
    ListQuery q(fixture());
    q.orderBy("price").descending().offset(c.offset);
    if (c.limit) q.limit(*c.limit);
    EXPECT_EQ(ids(run(q)), c.expected) << c.name;
  }
}

TEST(QueryTest, NegativeLimitFailsGet) {
  ListQuery q(fixture());
  q.limit(-1);
  EXPECT_THROW(run(q), std::out_of_range);
}

TEST(QueryTest, FirstGivesOneMapOrNone) {
  ListQuery q(fixture());
  q.where({.field = "price", .isEqualTo = 1}).orderBy("id").descending();
  auto one = testing::awaitTask(q.first());
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(*one->find(std::string_view("id")), Value("b"));
  EXPECT_EQ(q.limitCount(), 1);

  ListQuery none(fixture());
  none.where({.field = "name", .isEqualTo = "Fig"});
  EXPECT_FALSE(testing::awaitTask(none.first()).has_value());
}

TEST(QueryTest, ResultsAreCopiesWithTextKeys) {
  ListQuery q({Value(Map{{"id", "a"}}), Value(Map{{1, "x"}, {"id", "b"}})});
  q.where({.field = "id", .isEqualTo = "a"});
  EXPECT_EQ(ids(run(q)), "a");
  ListQuery bad({Value(Map{{1, "x"}, {"id", "b"}})});
  EXPECT_THROW(run(bad), QueryTypeError);
  ListQuery notMap({Value("text")});
  EXPECT_THROW(run(notMap), QueryTypeError);
}

TEST(QueryBodyTest, BodyOfAPlainQueryHoldsThreeKeys) {
  ListQuery q({});
  EXPECT_EQ(encodeJson(q.toBody()), R"({"conditions":[],"contains":[],"descending":false})");
  q.offset(0);
  EXPECT_EQ(encodeJson(q.toBody()), R"({"conditions":[],"contains":[],"descending":false})");
}

TEST(QueryBodyTest, ExactBodyOfAFullQuery) {
  ListQuery q({});
  q.where({.field = "userId", .isEqualTo = "u1"})
      .where({.field = "total", .isGreaterThanOrEqualTo = 50.0, .whereNotIn = List{1, "x"}})
      .where({.field = "notes", .isNull = true})
      .search({"saleNumber", "userName"}, "Ana")
      .orderBy("createdAt")
      .descending()
      .limit(100)
      .offset(20);
  const char* expected =
      R"({"conditions":[)"
      R"({"field":"userId","isEqualTo":"u1","isNotEqualTo":null,"isLessThan":null,)"
      R"("isLessThanOrEqualTo":null,"isGreaterThan":null,"isGreaterThanOrEqualTo":null,)"
      R"("whereIn":null,"whereNotIn":null,"isNull":null},)"
      R"({"field":"total","isEqualTo":null,"isNotEqualTo":null,"isLessThan":null,)"
      R"("isLessThanOrEqualTo":null,"isGreaterThan":null,"isGreaterThanOrEqualTo":50.0,)"
      R"("whereIn":null,"whereNotIn":[1,"x"],"isNull":null},)"
      R"({"field":"notes","isEqualTo":null,"isNotEqualTo":null,"isLessThan":null,)"
      R"("isLessThanOrEqualTo":null,"isGreaterThan":null,"isGreaterThanOrEqualTo":null,)"
      R"("whereIn":null,"whereNotIn":null,"isNull":true}],)"
      R"("contains":[{"fields":["saleNumber","userName"],"query":"Ana"}],)"
      R"("orderBy":"createdAt","descending":true,"limit":100,"offset":20})";
  EXPECT_EQ(encodeJson(q.toBody()), expected);

  // Read back on the other side, the body selects the same and writes the
  // same body again.
  ListQuery back({});
  readQueryBody(decodeJsonMap(expected), back);
  EXPECT_EQ(encodeJson(back.toBody()), expected);
}

TEST(QueryBodyTest, ReadingFillsTheQuery) {
  ListQuery q(fixture());
  readQueryBody(decodeJsonMap(R"({"conditions":[{"field":"price","isGreaterThan":1}],)"
                              R"("orderBy":"price","descending":true,"limit":1.9})"),
                q);
  EXPECT_EQ(q.limitCount(), 1);
  EXPECT_EQ(ids(run(q)), "e");
}

TEST(QueryBodyTest, ALimitBeyond64BitsKeepsEverything) {
  // The limit is a number cut to an integer; one beyond the integer range
  // asks for everything, a negative one is still refused when run.
  for (const char* limit : {"1e300", "9.3e18", "9300000000000000000", "9223372036854775807",
                            "1.7976931348623157e308"}) {
    ListQuery q(fixture());
    readQueryBody(decodeJsonMap(std::string(R"({"offset":1,"limit":)") + limit + "}"), q);
    EXPECT_EQ(ids(run(q)), "b,c,d,e") << limit;
  }
  for (const char* limit : {"-1e300", "-9300000000000000000"}) {
    ListQuery q(fixture());
    readQueryBody(decodeJsonMap(std::string(R"({"limit":)") + limit + "}"), q);
    EXPECT_THROW(run(q), std::out_of_range) << limit;
  }
}

TEST(QueryBodyTest, DescendingWithoutOrderIsUnordered) {
  ListQuery q(fixture());
  readQueryBody(decodeJsonMap(R"({"descending":true,"offset":0})"), q);
  EXPECT_FALSE(q.orderByField().has_value());
  EXPECT_FALSE(q.isDescending());
  EXPECT_EQ(ids(run(q)), "a,b,c,d,e");
}

TEST(QueryBodyTest, AbsentAndNullPartsReadAsEmpty) {
  ListQuery q(fixture());
  readQueryBody(decodeJsonMap(R"({"conditions":null,"contains":null,"orderBy":null,"limit":null,)"
                              R"("offset":null,"descending":"ignored without orderBy"})"),
                q);
  EXPECT_EQ(ids(run(q)), "a,b,c,d,e");
}

TEST(QueryBodyTest, WrongKindsFailTheReading) {
  const char* bodies[] = {
      R"({"conditions":{}})",
      R"({"conditions":["userId"]})",
      R"({"conditions":[{"isEqualTo":1}]})",
      R"({"conditions":[{"field":7}]})",
      R"({"conditions":[{"field":"a","whereIn":"x"}]})",
      R"({"conditions":[{"field":"a","whereNotIn":{}}]})",
      R"({"conditions":[{"field":"a","isNull":"true"}]})",
      R"({"contains":[{"fields":"name","query":"x"}]})",
      R"({"contains":[{"fields":["name",1],"query":"x"}]})",
      R"({"contains":[{"fields":["name"]}]})",
      R"({"contains":["x"]})",
      R"({"orderBy":1})",
      R"({"orderBy":"a","descending":"yes"})",
      R"({"limit":"10"})",
      R"({"offset":2.0})",
      R"({"offset":"2"})",
  };
  for (const char* body : bodies) {
    ListQuery q({});
    EXPECT_THROW(readQueryBody(decodeJsonMap(body), q), QueryTypeError) << body;
  }
}

TEST(QueryBoundsTest, AQueryAtItsBoundsPassesAndOneBeyondIsRefused) {
  QueryBounds b;
  b.maxConditions = 3;
  b.maxSearches = 2;
  b.maxSearchFields = 2;
  b.maxConditionValues = 4;
  b.maxTextBytes = 8;
  const std::string longest(8, 'x');
  const struct {
    const char* name;
    std::function<void(Query&)> build;  // a query one step beyond its bound
    std::function<void(Query&)> atBound;
  } cases[] = {
      {"conditions",
       [](Query& q) { for (int i = 0; i < 4; ++i) q.where({.field = "a"}); },
       [](Query& q) { for (int i = 0; i < 3; ++i) q.where({.field = "a"}); }},
      {"searches",
       [](Query& q) { for (int i = 0; i < 3; ++i) q.search({"a"}, "x"); },
       [](Query& q) { for (int i = 0; i < 2; ++i) q.search({"a"}, "x"); }},
      {"fields of one search, repeats counted",
       [](Query& q) { q.search({"a", "a", "a"}, "x"); },
       [](Query& q) { q.search({"a", "a"}, "x"); }},
      {"list values over all conditions",
       [](Query& q) {
         q.where({.field = "a", .whereIn = List{1, 2, 3}}).where({.field = "b", .whereNotIn = List{1, 2}});
       },
       [](Query& q) {
         q.where({.field = "a", .whereIn = List{1, 2}}).where({.field = "b", .whereNotIn = List{1, 2}});
       }},
      {"values nested in a comparison value",
       [](Query& q) { q.where({.field = "a", .isEqualTo = List{List{1, 2}, Map{{"k", 1}}}}); },
       [](Query& q) { q.where({.field = "a", .isEqualTo = List{List{1, 2}}}); }},
      {"a long field name",
       [&](Query& q) { q.where({.field = longest + "x"}); },
       [&](Query& q) { q.where({.field = longest}); }},
      {"a long search text",
       [&](Query& q) { q.search({"a"}, longest + "x"); },
       [&](Query& q) { q.search({"a"}, longest); }},
      {"a long text value",
       [&](Query& q) { q.where({.field = "a", .whereIn = List{longest + "x"}}); },
       [&](Query& q) { q.where({.field = "a", .isLessThan = longest}); }},
  };
  for (const auto& c : cases) {
    ListQuery beyond({});
    c.build(beyond);
    EXPECT_THROW(checkQueryBounds(beyond, b), QueryTooLarge) << c.name;
    ListQuery at({});
    c.atBound(at);
    EXPECT_NO_THROW(checkQueryBounds(at, b)) << c.name;
  }
}

}  // namespace
}  // namespace sorvanta
