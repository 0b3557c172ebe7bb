// Queries that a field index answers: on generated sales, every query gives
// through the indexes what a read of every record gives, before and after
// writes, undone writes and deletions; and the indexes do narrow.
#include "data/query_plan.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>

#include "data/await_task.h"
#include "data/iso8601.h"
#include "data/local_query.h"
#include "data/time_zone.h"
#include "data/value_order.h"
#include "store/vorn.h"
#include "store/vorn_error.h"

namespace sorvanta {
namespace {

using vorn::List;
using vorn::Map;
using vorn::Value;
using namespace std::chrono;

// Local time in São Paulo (UTC-3).
const FixedOffsetTimeZone kSaoPaulo{hours(-3)};

std::string hex(uint64_t v, int digits) {
  std::string out(static_cast<size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = "0123456789abcdef"[v & 15];
  return out;
}

class QueryPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    engine_.init(folder_.path().toStdString());
    box_ = engine_.openBox("sales");
    std::vector<std::pair<vorn::BoxKey, Value>> batch;
    for (int i = 0; i < kSales; ++i) batch.push_back(sale(i));
    // Keys that are no record ids, and values the groups cannot tell.
    batch.emplace_back("legacy-1", Map{{"id", "legacy-1"}, {"userId", 7}, {"saleNumber", 240315},
                                       {"status", "paid"}, {"userName", "Ana Legacy"},
                                       {"createdAt", "2024-03-20"}});
    batch.emplace_back("legacy-2", Map{{"id", "legacy-2"}, {"userId", List{"u1"}},
                                       {"saleNumber", "loja antiga 12"}, {"status", true},
                                       {"createdAt", 5}});
    batch.emplace_back("legacy-3", Map{{"id", "legacy-3"}, {"createdAt", "ontem"}});
    box_->putAll(std::move(batch));
    // Made as the first look-ups of a large shop make them (a box this
    // small makes none itself); the writes below keep them current.
    for (const IndexedField& f : indexedFields("sales")) FieldIndex::of(*box_, f.field, f.grouping);
  }

  // Sale i: ten minutes after sale i - 1, with users, shifts, customers,
  // statuses and sale numbers that repeat at different rates.
  std::pair<vorn::BoxKey, Value> sale(int i) {
    const int64_t second = kStart + int64_t{i} * 600 + static_cast<int64_t>(rng_() % 5);
    const std::string key = hex(static_cast<uint64_t>(second), 8) + hex(rng_(), 16);
    const Instant created = Instant(seconds(second)) + milliseconds(rng_() % 1000);
    const std::string text = formatIso8601(created);
    const char* statuses[] = {"paid", "paid", "paid", "refunded", "partialRefunded"};
    const char* names[] = {"Ana Souza", "Bruno", "Carla Ação", "Davi", "Élida", "Fábio"};
    const int user = static_cast<int>(rng_() % 6);
    std::string number = text.substr(2, 2) + text.substr(5, 2) + text.substr(8, 2) + "-";
    for (int k = 0; k < 3; ++k) number += "ABC0123456789XYZ"[rng_() % 16];
    if (i % 97 == 0) number = "AVULSO-" + std::to_string(i);  // not of checkout's form
    if (i % 89 == 0) number = lowerText(number);
    Map m{{"id", key},
          {"saleNumber", number},
          {"shiftId", "s" + std::to_string(i / 40)},
          {"userId", "u" + std::to_string(user)},
          {"userName", names[user]},
          {"total", 10.5 + i},
          {"status", statuses[rng_() % 5]},
          {"createdAt", text}};
    if (rng_() % 4 == 0) m.append("customerId", "c" + std::to_string(rng_() % 30));
    if (i % 13 == 0 && !numbers_.empty()) {
      m.append("originalSaleNumber", numbers_[rng_() % numbers_.size()]);
    } else {
      m.append("originalSaleNumber", nullptr);
    }
    if (i % 50 == 7) m.set("shiftId", 7.0);  // a number, equal to the integer 7
    numbers_.push_back(number);
    return {key, Value(std::move(m))};
  }

  std::unique_ptr<LocalQuery> query() {
    return std::make_unique<LocalQuery>("sales", [this](const std::string&) { return box_; });
  }

  // The ids that the query selects, in order.
  static std::string ids(const std::vector<Map>& maps) {
    std::string out;
    for (const Map& m : maps) out += valueText(*m.find(std::string_view("id"))) + ",";
    return out;
  }

  // The same query read the plain way: every value offered.
  std::vector<Map> scanned(const Query& q) {
    QueryRun run(q);
    for (const vorn::ValueView& v : box_->views()) run.offer(v);
    return run.finish();
  }

  // Every query of the table, both ways.
  void expectEveryQueryAsTheScan(const char* when) {
    const std::string day = numbers_[kSales / 2].substr(0, 6);
    const std::string date = "20" + day.substr(0, 2) + "-" + day.substr(2, 2) + "-" + day.substr(4, 2);
    const std::string number = numbers_[kSales / 2];
    std::vector<std::function<void(Query&)>> queries = {
        [](Query& q) { q.where({.field = "userId", .isEqualTo = "u3"}); },
        [](Query& q) { q.where({.field = "userId", .isEqualTo = 7}); },
        [](Query& q) { q.where({.field = "shiftId", .isEqualTo = 7}); },
        [](Query& q) { q.where({.field = "shiftId", .isEqualTo = "s12"}).orderBy("createdAt"); },
        [](Query& q) { q.where({.field = "customerId", .isEqualTo = "c4"}).orderBy("createdAt").descending(); },
        [](Query& q) { q.where({.field = "status", .isEqualTo = "refunded"}).where({.field = "userId", .isEqualTo = "u1"}); },
        [](Query& q) { q.where({.field = "status", .isEqualTo = true}); },
        [](Query& q) { q.where({.field = "userId", .isEqualTo = "nobody"}); },
        // isNull overrules the equality.
        [](Query& q) { q.where({.field = "customerId", .isEqualTo = "c4", .isNull = true}).limit(20); },
        [&](Query& q) { q.where({.field = "saleNumber", .isEqualTo = number}); },
        [&](Query& q) { q.where({.field = "originalSaleNumber", .isEqualTo = numbers_[3]}); },
        [](Query& q) { q.where({.field = "saleNumber", .isEqualTo = 240315}); },
        [&](Query& q) { q.search({"saleNumber", "userName"}, number); },
        [&](Query& q) { q.search({"saleNumber", "userName"}, day); },
        [&](Query& q) { q.search({"saleNumber", "userName"}, day + "-"); },
        [&](Query& q) { q.search({"saleNumber", "userName"}, number.substr(4)); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "ANA"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "ção"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "avulso-1"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "loja"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "24031"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, "a"); },
        [](Query& q) { q.search({"saleNumber", "userName"}, ""); },
        [](Query& q) { q.search({}, "x"); },
        [&](Query& q) { q.where({.field = "userId", .isEqualTo = "u2"}).search({"saleNumber", "userName"}, day); },
        // A cashier's newest, as the sales history asks for them.
        [](Query& q) {
          q.where({.field = "userId", .isEqualTo = "u4"}).orderBy("createdAt").descending().limit(100).keyTimeField("createdAt");
        },
        [](Query& q) {
          q.where({.field = "userId", .isEqualTo = "u4"}).orderBy("createdAt").descending().limit(10).offset(25).keyTimeField("createdAt");
        },
        [](Query& q) {
          q.where({.field = "status", .isEqualTo = "paid"}).orderBy("createdAt").descending().limit(5).keyTimeField("createdAt");
        },
        // Ranges of times, as between asks for them, and odd bounds.
        [&](Query& q) {
          q.where({.field = "createdAt", .isGreaterThanOrEqualTo = date + "T00:00:00.000"})
              .where({.field = "createdAt", .isLessThanOrEqualTo = date + "T23:59:59.999999"})
              .orderBy("createdAt")
              .descending()
              .keyTimeField("createdAt");
        },
        [&](Query& q) {
          q.where({.field = "createdAt", .isLessThan = date + "T13:00:00.000",
                   .isGreaterThan = date + "T12:00:00.000"});
        },
        [&](Query& q) { q.where({.field = "createdAt", .isGreaterThanOrEqualTo = date.substr(0, 7)}).limit(50); },
        [](Query& q) { q.where({.field = "createdAt", .isLessThan = "2024-03-16"}); },
        [](Query& q) { q.where({.field = "createdAt", .isLessThan = "p", .isGreaterThan = "o"}); },
        [&](Query& q) { q.where({.field = "createdAt", .isLessThan = 10, .isGreaterThan = date}); },
        [&](Query& q) { q.where({.field = "createdAt", .isEqualTo = "2024-03-20"}); },
        [&](Query& q) {
          const std::string from = date;
          q.where({.field = "createdAt", .isGreaterThanOrEqualTo = from + "T00:00:00.000"})
              .where({.field = "createdAt", .isLessThanOrEqualTo = from + "T23:59:59.999"})
              .where({.field = "saleNumber", .isEqualTo = number})
              .keyTimeField("createdAt");
        },
    };
    for (size_t i = 0; i < queries.size(); ++i) {
      auto q = query();
      queries[i](*q);
      EXPECT_EQ(ids(q->run()), ids(scanned(*q))) << when << ": query " << i;
    }
  }

  static constexpr int kSales = 3000;
  static constexpr int64_t kStart = 1710460800;  // 2024-03-15 00:00 UTC
  ScopedTimeZone zone_{kSaoPaulo};
  QTemporaryDir folder_;
  vorn::Vorn engine_;
  std::shared_ptr<vorn::Box> box_;
  std::mt19937_64 rng_{42};
  std::vector<std::string> numbers_;
};

TEST_F(QueryPlanTest, EveryQueryGivesWhatReadingEveryRecordGives) {
  expectEveryQueryAsTheScan("as made");

  // Writes after the indexes were made: new sales, changed fields (a user,
  // a sale number, a status, a customer taken away), deletions.
  std::vector<std::pair<vorn::BoxKey, Value>> batch;
  for (int i = kSales; i < kSales + 200; ++i) batch.push_back(sale(i));
  box_->putAll(std::move(batch));
  for (int i = 0; i < 300; ++i) {
    const vorn::BoxKey key = box_->keyAt(static_cast<int64_t>(rng_() % box_->length()));
    Map m = box_->get(key)->asMap();
    m.set("userId", "u" + std::to_string(rng_() % 8));
    m.set("status", i % 2 ? "refunded" : "paid");
    if (i % 3 == 0) m.set("saleNumber", numbers_[rng_() % numbers_.size()]);
    if (i % 5 == 0) m.set("customerId", nullptr);
    box_->put(key, Value(std::move(m)));
  }
  for (int i = 0; i < 100; ++i) box_->deleteKey(box_->keyAt(static_cast<int64_t>(rng_() % box_->length())));
  // Still made, so that the queries below go through them.
  for (const IndexedField& f : indexedFields("sales")) {
    EXPECT_NE(FieldIndex::find(*box_, f.field, f.grouping), nullptr) << f.field;
  }
  expectEveryQueryAsTheScan("after writes");
}

TEST_F(QueryPlanTest, IndexesNarrowTheRecordsRead) {
  const std::string number = numbers_[kSales / 2];
  const auto candidates = [&](const std::function<void(Query&)>& build) -> size_t {
    auto q = query();
    build(*q);
    const auto nodes = indexedCandidates(*q, *box_, box_->length());
    return nodes ? nodes->nodes().size() : box_->length() + 1;
  };
  // A typed sale number reads the sales of its day (144 here) that end as
  // it does, and those whose number the index cannot tell (a number).
  EXPECT_LE(candidates([&](Query& q) { q.search({"saleNumber", "userName"}, number); }), 3u);
  EXPECT_LE(candidates([&](Query& q) { q.where({.field = "saleNumber", .isEqualTo = number}); }), 3u);
  // The day of a number: that day's sales.
  EXPECT_LE(candidates([&](Query& q) { q.search({"saleNumber"}, number.substr(0, 7)); }), 150u);
  EXPECT_LT(candidates([](Query& q) { q.where({.field = "shiftId", .isEqualTo = "s3"}); }), 45u);
  // A day's range of times: that day's sales, and the times the index
  // cannot place.
  EXPECT_LE(candidates([](Query& q) {
              q.where({.field = "createdAt", .isLessThanOrEqualTo = "2024-03-16T23:59:59.999",
                       .isGreaterThanOrEqualTo = "2024-03-16T00:00:00.000"});
            }),
            150u);
  // The smallest of several lists wins.
  EXPECT_LT(candidates([](Query& q) {
              q.where({.field = "userId", .isEqualTo = "u1"}).where({.field = "shiftId", .isEqualTo = "s3"});
            }),
            45u);
  // A field without an index, and a search over one, read everything.
  EXPECT_GT(candidates([](Query& q) { q.where({.field = "total", .isEqualTo = 20.5}); }), box_->length());
  EXPECT_GT(candidates([](Query& q) { q.search({"saleNumber", "notes"}, "a"); }), box_->length());
}


// The other boxes' indexed fields, each with values that repeat, values of
// other kinds (a number beside its text, a list), nulls and absent fields:
// every equality and search on them gives what reading every record gives,
// before and after writes and deletions.
TEST(QueryPlanOtherBoxesTest, EveryQueryGivesWhatReadingEveryRecordGives) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  vorn::Vorn engine;
  engine.init(folder.path().toStdString());
  std::mt19937_64 rng{7};
  // A value for field of record i: a text out of a few (so that groups
  // repeat), now and then a number, a list, a null, or nothing.
  const auto valueFor = [&rng](const std::string& prefix) -> std::optional<Value> {
    switch (rng() % 12) {
      case 0: return std::nullopt;
      case 1: return Value(nullptr);
      case 2: return Value(int64_t{7});
      case 3: return Value(List{prefix + "1"});
      case 4: return Value(prefix + "Á" + std::to_string(rng() % 3));
      default: return Value(prefix + std::to_string(rng() % 9));
    }
  };
  // The values each field's queries ask for.
  const auto asked = [](const std::string& prefix) {
    return std::vector<Value>{Value(prefix + "3"), Value(prefix + "1"), Value(int64_t{7}), Value(7.0),
                              Value("7"), Value(prefix + "á1"), Value(prefix + "Á1"), Value("none")};
  };
  for (const char* name : {"items", "inventory", "customers", "users", "shifts", "cash_movements"}) {
    SCOPED_TRACE(name);
    // In memory: the writes take the same path into the indexes, unsynced.
    vorn::BoxOptions inMemory;
    inMemory.memoryBytes = vorn::Bytes{};
    std::shared_ptr<vorn::Box> box = engine.openBox(name, inMemory);
    const std::span<const IndexedField> fields = indexedFields(name);
    ASSERT_FALSE(fields.empty());
    const auto record = [&](int i) {
      Map m{{"id", "r" + std::to_string(i)}, {"name", "record " + std::to_string(i)}};
      for (const IndexedField& f : fields) {
        if (auto v = valueFor(std::string(f.field.substr(0, 2)))) m.append(std::string(f.field), *v);
      }
      return Value(std::move(m));
    };
    std::vector<std::pair<vorn::BoxKey, Value>> batch;
    for (int i = 0; i < 600; ++i) batch.emplace_back("k" + hex(rng(), 8), record(i));
    box->putAll(std::move(batch));
    for (const IndexedField& f : fields) FieldIndex::of(*box, f.field, f.grouping);

    const auto compareAll = [&](const char* when) {
      const auto query = [&] {
        return std::make_unique<LocalQuery>(name, [box](const std::string&) { return box; });
      };
      const auto scanned = [&](const Query& q) {
        QueryRun run(q);
        for (const vorn::ValueView& v : box->views()) run.offer(v);
        return run.finish();
      };
      const auto idsOf = [](const std::vector<Map>& maps) {
        std::string out;
        for (const Map& m : maps) out += valueText(*m.find(std::string_view("id"))) + ",";
        return out;
      };
      for (const IndexedField& f : fields) {
        const std::string prefix(f.field.substr(0, 2));
        for (const Value& v : asked(prefix)) {
          auto q = query();
          q->where({.field = std::string(f.field), .isEqualTo = v}).orderBy("name");
          EXPECT_EQ(idsOf(q->run()), idsOf(scanned(*q))) << when << ": " << f.field << " = " << valueText(v);
        }
        for (const std::string& text : {prefix + "3", prefix.substr(0, 1), std::string("á"), std::string("7")}) {
          auto q = query();
          q->search({std::string(f.field)}, text);
          EXPECT_EQ(idsOf(q->run()), idsOf(scanned(*q))) << when << ": " << f.field << " contains " << text;
        }
      }
    };
    compareAll("as made");
    for (int i = 0; i < 200; ++i) {
      const vorn::BoxKey key = box->keyAt(static_cast<int64_t>(rng() % box->length()));
      if (i % 4 == 0) {
        box->deleteKey(key);
      } else {
        box->put(i % 3 == 0 ? "k" + hex(rng(), 8) : key, record(1000 + i));
      }
    }
    for (const IndexedField& f : fields) {
      EXPECT_NE(FieldIndex::find(*box, f.field, f.grouping), nullptr) << f.field;
    }
    compareAll("after writes");
  }
}

}  // namespace
}  // namespace sorvanta
