// Ranges of creation times read by key: the bounds a query's conditions set
// become a range of record-id keys, and a query narrowed to it selects
// exactly what the full scan selects, on records made by terminals whose
// clocks are skewed, in zones far apart and changing, with keys that are no
// record ids among them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "data/iso8601.h"
#include "data/key_time_range.h"
#include "data/local_query.h"
#include "data/record_id.h"
#include "data/time_zone.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

using namespace std::chrono;

TEST(KeyTimeRangeTest, CreationTextsReadAsUtcSeconds) {
  const int64_t day = 86400;
  const int64_t july19 = sys_days(year(2024) / July / 19).time_since_epoch().count() * day;
  EXPECT_EQ(creationTextSeconds("1970-01-01T00:00:00.000"), 0);
  EXPECT_EQ(creationTextSeconds("2024-07-19T10:11:12.345"), july19 + 36672);
  EXPECT_EQ(creationTextSeconds("2024-07-19T10:11:12.345678"), july19 + 36672);
  for (const char* other : {"2024-07-19", "2024-07-19T10:11:12", "2024-07-19T10:11:12.345Z",
                            "2024-07-19 10:11:12.345", "+012024-07-19T10:11:12.345",
                            "2024-02-30T10:11:12.345", "2024-07-19T10:11:12.3456"}) {
    EXPECT_FALSE(creationTextSeconds(other)) << other;
  }
}

TEST(KeyTimeRangeTest, ConditionsGiveTheRangeWidenedByTheMargin) {
  const int64_t low = *creationTextSeconds("2024-07-19T00:00:00.000");
  const int64_t high = *creationTextSeconds("2024-07-19T23:59:59.999999");
  const auto hex = [](int64_t s) {
    char text[9];
    std::snprintf(text, sizeof text, "%08llx", static_cast<unsigned long long>(s));
    return std::string(text);
  };
  LocalQuery q("sales", {});
  q.where({.field = "createdAt", .isGreaterThanOrEqualTo = "2024-07-19T00:00:00.000"})
      .where({.field = "createdAt", .isLessThanOrEqualTo = "2024-07-19T23:59:59.999999"});
  EXPECT_FALSE(creationKeyRange(q)) << "no key time field";
  q.keyTimeField("createdAt");
  std::optional<KeyRange> range = creationKeyRange(q);
  ASSERT_TRUE(range);
  EXPECT_EQ(range->from, hex(low - kKeyTimeMarginSeconds));
  EXPECT_EQ(range->to, hex(high + kKeyTimeMarginSeconds + 1));
  q.where({.field = "createdAt", .isGreaterThan = "2024-01-01T00:00:00.000"});
  EXPECT_EQ(creationKeyRange(q)->from, range->from) << "the highest lower bound counts";
  LocalQuery open("sales", {});
  open.where({.field = "createdAt", .isGreaterThan = "2024-07-19T00:00:00.000"}).keyTimeField("createdAt");
  EXPECT_EQ(creationKeyRange(open)->to, "") << "no upper bound: to the last key";

  struct Case {
    const char* name;
    FieldFilter filter;
    bool narrowed;
  } cases[] = {
      {"upper bound only", {.field = "createdAt", .isLessThan = "2024-07-19T00:00:00.000"}, true},
      {"equal", {.field = "createdAt", .isEqualTo = "2024-07-19T00:00:00.000"}, true},
      {"another field", {.field = "updatedAt", .isGreaterThan = "2024-07-19T00:00:00.000"}, false},
      {"not a record time", {.field = "createdAt", .isGreaterThan = "2024-07-19"}, false},
      {"a number", {.field = "createdAt", .isGreaterThan = 5}, false},
      {"isNull set", {.field = "createdAt", .isLessThan = "2024-07-19T00:00:00.000", .isNull = false},
       false},
      // Within the margin of the epoch: the range would reach below second 0.
      {"near the epoch", {.field = "createdAt", .isGreaterThan = "1970-01-02T00:00:00.000"}, false},
      {"past 2106", {.field = "createdAt", .isLessThan = "2106-02-07T06:28:15.000"}, false},
  };
  for (const Case& c : cases) {
    LocalQuery one("sales", {});
    one.where(c.filter).keyTimeField("createdAt");
    EXPECT_EQ(creationKeyRange(one).has_value(), c.narrowed) << c.name;
  }
}

// A zone whose offset moves on two days a year (daylight saving) and, on a
// third, jumps across the date line.
class ChangingZone : public TimeZone {
 public:
  explicit ChangingZone(seconds base) : base_(base) {}
  seconds utcOffsetAt(sys_seconds t) const override {
    const auto day = floor<days>(t).time_since_epoch().count() % 365;
    seconds offset = base_ + (day >= 80 && day < 300 ? hours(1) : hours(0));
    if (day >= 200) offset = -offset;
    return offset;
  }

 private:
  seconds base_;
};

// One terminal: its clock's skew and its zone.
struct Terminal {
  seconds skew;
  ChangingZone zone;
  RecordIdGenerator ids;
};

class NarrowedQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.init(folder_.path().toStdString());
    box_ = engine_.openBox("sales");
    std::mt19937_64 rng(7);
    std::vector<Terminal> terminals;
    terminals.push_back({hours(0), ChangingZone(hours(-3)), RecordIdGenerator({1, 1, 1, 1, 1}, 0)});
    terminals.push_back({-hours(5) - minutes(17), ChangingZone(hours(14)), RecordIdGenerator({2, 2, 2, 2, 2}, 0)});
    terminals.push_back({hours(9) + minutes(40), ChangingZone(-hours(12)), RecordIdGenerator({3, 3, 3, 3, 3}, 0xFFFFF0)});
    terminals.push_back({days(1) - seconds(1), ChangingZone(hours(5) + minutes(45)), RecordIdGenerator({4, 4, 4, 4, 4}, 0)});
    const Instant start = Instant(sys_days(year(2024) / January / 1));
    std::vector<std::pair<vorn::BoxKey, vorn::Value>> batch;
    for (int n = 0; n < 4000; ++n) {
      // Four hundred days of sales, a few a day, made on the terminals in turn.
      Terminal& t = terminals[static_cast<size_t>(rng() % terminals.size())];
      const Instant real = start + seconds(static_cast<int64_t>(rng() % (400 * 86400)));
      const Instant clock = real + t.skew;
      // The time is taken a moment after the id.
      const Instant createdAt = clock + milliseconds(static_cast<int64_t>(rng() % 90000));
      const std::string id = t.ids.next(clock).toHexString();
      batch.emplace_back(id, record(id, formatIso8601(createdAt, t.zone)));
    }
    // Keys that are no record ids, holding times all over the range.
    const char* odd[] = {"_lan_config", "zzz", "ABCDEF0123456789abcdef01", "0000", "6650a1c2"};
    for (size_t i = 0; i < std::size(odd); ++i) {
      const Instant t = start + days(80 * static_cast<int64_t>(i) + 3);
      batch.emplace_back(odd[i], record(odd[i], formatIso8601(t, FixedOffsetTimeZone(hours(0)))));
    }
    box_->putAll(std::move(batch));
    box_->put(7, record("7", "2024-06-01T12:00:00.000"));
    // Some sales stored again, one deleted.
    for (size_t i = 0; i < 50; ++i) {
      const vorn::BoxKey key = box_->keyAt(static_cast<int64_t>(rng() % box_->length()));
      std::optional<vorn::Value> value = box_->get(key);
      value->asMap().set("notes", "again");
      box_->put(key, *value);
    }
    box_->deleteKey(box_->keyAt(100));
  }

  static vorn::Value record(const std::string& id, const std::string& createdAt) {
    return vorn::Map{{"id", id}, {"total", 10.0}, {"createdAt", createdAt}};
  }

  // The ids that the query selects, with and without reading by key.
  std::pair<std::string, std::string> bothWays(const std::string& from, const std::string& to,
                                               bool ordered) {
    std::string out[2];
    for (int narrowed = 0; narrowed < 2; ++narrowed) {
      LocalQuery q("sales", [this](const std::string&) { return box_; });
      q.where({.field = "createdAt", .isGreaterThanOrEqualTo = from})
          .where({.field = "createdAt", .isLessThanOrEqualTo = to});
      if (ordered) q.orderBy("createdAt").descending();
      if (narrowed) {
        q.keyTimeField("createdAt");
        EXPECT_TRUE(creationKeyRange(q));
      }
      for (const vorn::Map& m : q.run()) out[narrowed] += m.find("id")->asString() + " ";
    }
    return {out[0], out[1]};
  }

  QTemporaryDir folder_;
  vorn::Vorn engine_;
  std::shared_ptr<vorn::Box> box_;
};

TEST_F(NarrowedQueryTest, SelectsWhatTheFullScanSelects) {
  std::mt19937_64 rng(11);
  const Instant start = Instant(sys_days(year(2023) / December / 25));
  const FixedOffsetTimeZone here(hours(-3));
  size_t selected = 0;
  for (int i = 0; i < 300; ++i) {
    const Instant from = start + seconds(static_cast<int64_t>(rng() % (420 * 86400)));
    const auto length = i % 3 == 0 ? minutes(static_cast<int64_t>(rng() % 120))
                                   : minutes(static_cast<int64_t>(rng() % (20 * 1440)));
    const std::string low = formatIso8601(from, here);
    const std::string high = formatIso8601(from + length, here);
    const auto [full, narrowed] = bothWays(low, high, i % 2 == 0);
    ASSERT_EQ(narrowed, full) << low << " to " << high;
    selected += static_cast<size_t>(std::count(full.begin(), full.end(), ' '));
  }
  EXPECT_GT(selected, 1000u);
  // The keys that are no record ids are found wherever they sort.
  const auto [full, narrowed] = bothWays("2024-01-01T00:00:00.000", "2024-12-31T23:59:59.999", true);
  EXPECT_EQ(narrowed, full);
  for (const char* odd : {"_lan_config ", "zzz ", "ABCDEF0123456789abcdef01 ", "0000 ", "6650a1c2 ", "7 "}) {
    EXPECT_NE(full.find(odd), std::string::npos) << odd;
  }
}

}  // namespace
}  // namespace sorvanta
