// The history's pages on real boxes: every search, status and cashier
// selection, read a page at a time, gives exactly the matching sales,
// newest first, whichever way the store answers it (walking the newest
// sales for a common text, the indexes for a rare one).
#include <gtest/gtest.h>

#include <algorithm>

#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "sales/sales_records.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

class HistoryPagesTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    const char* names[] = {"Ana Prado", "Bruno Lima", "Fábio Reis"};
    const Instant start = now() - std::chrono::hours(1000);
    for (int i = 0; i < 600; ++i) {
      char number[16];
      std::snprintf(number, sizeof number, "2601%02d-%c%c%d", i % 28 + 1, 'A' + i % 26,
                    'K' + i % 7, i % 10);
      Sale s{.id = generateId(), .saleNumber = number, .storeId = "s", .shiftId = "h",
             .userId = "u" + std::to_string(i % 3), .userName = names[i % 3],
             .status = i % 11 == 0 ? SaleStatus::partialRefunded : SaleStatus::paid,
             .createdAt = start + std::chrono::minutes(i)};
      all_.push_back(s);
      awaitTask(SaleRepository::save(s));
    }
    std::reverse(all_.begin(), all_.end());  // newest first
  }

  static std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  }

  std::vector<std::string> expected(const HistoryQuery& q) const {
    std::vector<std::string> ids;
    for (const Sale& s : all_) {
      if (q.userId && s.userId != *q.userId) continue;
      if (!q.text.empty()) {
        const std::string t = lower(q.text);
        if (lower(s.saleNumber).find(t) == std::string::npos &&
            lower(s.userName).find(t) == std::string::npos)
          continue;
      } else if (q.status && s.status != *q.status) {
        continue;
      }
      ids.push_back(s.id);
    }
    if (q.text.empty() && !q.status && ids.size() > 100) ids.resize(100);
    return ids;
  }

  // As the history's list reads it: each page from the number of rows it
  // holds, a sale met again left out.
  std::vector<std::string> paged(const HistoryQuery& q) const {
    const SalesRecords records = dataSalesRecords();
    std::vector<std::string> ids;
    while (true) {
      const std::vector<Sale> page =
          awaitTask(records.history(q, static_cast<int64_t>(ids.size()), 50));
      for (const Sale& s : page) {
        if (std::find(ids.begin(), ids.end(), s.id) == ids.end()) ids.push_back(s.id);
      }
      if (page.size() < 50 || isNewestHundred(q)) break;
    }
    return ids;
  }

  std::vector<Sale> all_;
};

TEST_F(HistoryPagesTest, EverySelectionPagedGivesItsSalesNewestFirst) {
  const HistoryQuery cases[] = {
      {.text = "2"},                      // nearly every sale
      {.text = "a"},                      // numbers and names
      {.text = "ana"},                    // a third of the sales
      {.text = "BRUNO"},                  // typed in capitals
      {.text = "lima", .userId = "u1"},   // a name, the cashier's own
      {.text = "260114-NM3"},             // one sale or so
      {.text = "nobody"},                 // none
      {.text = "2", .userId = "u1"},      // a cashier's own
      {.status = SaleStatus::partialRefunded},
      {.status = SaleStatus::partialRefunded, .userId = "u2"},
      {},                                 // the newest 100
      {.userId = "u0"},                   // a cashier's newest 100
  };
  for (const HistoryQuery& q : cases) {
    SCOPED_TRACE(q.text + (q.userId ? " user " + *q.userId : "") + (q.status ? " status" : ""));
    EXPECT_EQ(paged(q), expected(q));
  }
}

// Sales that do not read as sales, the newest of the box, are left out of
// every selection, which still pages whole: the newest hundred then holds
// only the good ones among them.
TEST_F(HistoryPagesTest, SalesThatDoNotReadAreLeftOutOfEveryPage) {
  const std::pair<const char*, vorn::Value> breakages[] = {
      {"total", "12.5"}, {"userName", 5}, {"saleNumber", 7}, {"items", "none"}};
  for (const auto& [field, value] : breakages) {
    Sale s = all_.front();
    s.id = generateId();
    s.userId = "u9";
    s.createdAt = now();
    vorn::Map broken = s.toJson();
    broken.set(field, value);
    awaitTask(OfflineDB::put("sales", s.id, broken));
  }
  const HistoryQuery cases[] = {
      {.text = "2"},   {.text = "ana"}, {.text = "nobody"}, {.status = SaleStatus::paid}, {},
      {.userId = "u9"}};
  for (const HistoryQuery& q : cases) {
    SCOPED_TRACE(q.text + (q.userId ? " user " + *q.userId : "") + (q.status ? " status" : ""));
    std::vector<std::string> want = expected(q);
    if (q.text.empty() && !q.status && !q.userId) want.resize(100 - std::size(breakages));
    EXPECT_EQ(paged(q), want);
  }
}

}  // namespace
}  // namespace sorvanta
