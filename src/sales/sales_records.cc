#include "sales/sales_records.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/query.h"
#include "data/query_filters.h"
#include "data/record_access.h"
#include "data/record_error.h"
#include "data/sale_view.h"
#include "data/sales_repositories.h"
#include "data/unreadable_records.h"
#include "data/value_order.h"
#include "store/box.h"

namespace sorvanta {
namespace {

void newestFirst(std::vector<Sale>& sales) {
  std::stable_sort(sales.begin(), sales.end(),
                   [](const Sale& a, const Sale& b) { return a.createdAt > b.createdAt; });
}

// The fields of a sale that the walk below tests, found in one pass over
// the stored sale.
enum WalkField : size_t { kUserId, kSaleNumber, kUserName, kWalkFields };
constexpr std::array<std::string_view, kWalkFields> kWalkFieldNames = {"userId", "saleNumber",
                                                                        "userName"};

// The text of a found field, none when absent or null; a field of another
// kind fails as the sale's record would.
std::optional<std::string_view> foundText(const std::optional<vorn::ValueView>& found,
                                          const vorn::ValueView& sale, WalkField field) {
  if (!found || found->isNull()) return std::nullopt;
  if (!found->isString()) return StoredFields(sale, "Sale").optionalText(kWalkFieldNames[field]);
  return found->text();
}

// A search answered by walking the local box from its newest key back,
// which finds the first rows of a text that many sales hold (a digit) after
// reading little more than those rows. Each sale's number, cashier and
// cashier's name are tested where they are stored; only the sales of the
// page are decoded. Gives none when fewer than a sixteenth of the first
// kProbe sales read hold the text (the indexes answer a rarer text faster),
// when `budget` records were read before the window filled, or in client
// mode. A sale that does not read as one is passed over and reported.
std::optional<std::vector<Sale>> newestMatches(const HistoryQuery& query, int64_t offset,
                                               int64_t limit, int64_t budget) {
  const std::shared_ptr<vorn::Box> box = OfflineDB::localBox(boxes::kSales);
  if (!box) return std::nullopt;
  const TextNeedle needle(lowerText(query.text));
  constexpr int64_t kProbe = 128;
  // The box is read back a run of kRun sales at a time, each run walked in
  // key order (the box's cheap direction), its sales' first bytes fetched
  // into the cache together, then tested newest first.
  constexpr int64_t kRun = 64;
  std::vector<vorn::ValueView> run;
  run.reserve(kRun);
  int64_t matched = 0;
  std::vector<Sale> out;
  int64_t skipped = 0;
  int64_t read = 0;
  SkippedRecords unreadable(boxes::kSales);
  std::array<std::optional<vorn::ValueView>, kWalkFields> found;
  for (int64_t end = static_cast<int64_t>(box->length()); end > 0;) {
    const int64_t begin = std::max<int64_t>(0, end - kRun);
    run.clear();
    const vorn::Box::Views views = box->views(begin, end);  // passes damaged sales
    for (auto it = views.begin(); it != views.end(); ++it) {
      const std::span<const uint8_t> bytes = it.storedBytes();
      for (size_t at = 0; at < bytes.size() && at < 256; at += 64) __builtin_prefetch(bytes.data() + at);
      run.push_back(*it);
    }
    end = begin;
    for (auto value = run.rbegin(); value != run.rend(); ++value) {
      if (static_cast<int64_t>(out.size()) >= limit) return out;
      if (++read > budget) return std::nullopt;
      if (read == kProbe + 1 && matched * 16 < kProbe) return std::nullopt;
      try {
        if (!value->isMap()) StoredFields(*value, "Sale");  // fails as a sale that is no map
        value->findAll(kWalkFieldNames, found);
        if (query.userId && foundText(found[kUserId], *value, kUserId) !=
                                std::optional<std::string_view>(*query.userId)) {
          continue;
        }
        const std::optional<std::string_view> number =
            foundText(found[kSaleNumber], *value, kSaleNumber);
        if (!(number && needle.inText(*number))) {
          const std::optional<std::string_view> name =
              foundText(found[kUserName], *value, kUserName);
          if (!(name && needle.inText(*name))) continue;
        }
        ++matched;
        if (skipped < offset) {
          ++skipped;
          continue;
        }
        out.push_back(Sale::fromJson(toRecordMap(value->decode())));
      } catch (const RecordTypeError& e) {
        unreadable.add(*value, e);
      }
    }
  }
  return out;
}

QCoro::Task<std::vector<Sale>> historyPage(HistoryQuery query, int64_t offset, int64_t limit) {
  if (isNewestHundred(query)) {
    if (offset > 0) co_return std::vector<Sale>{};
    std::vector<Sale> sales;
    if (query.userId) {
      sales = co_await SaleRepository::byUser(*query.userId);
    } else {
      sales = co_await SaleRepository::latest();
    }
    newestFirst(sales);
    co_return sales;
  }
  if (!query.text.empty()) {
    const int64_t budget = std::max<int64_t>(1024, 8 * (offset + limit));
    std::optional<std::vector<Sale>> found = newestMatches(query, offset, limit, budget);
    if (found) co_return std::move(*found);
  }
  // Sales' ids are made with their createdAt: newest first with a window,
  // the reading stops once the sales left are too old for it.
  auto q = OfflineDB::collection(boxes::kSales);
  if (query.userId) q->where({.field = "userId", .isEqualTo = *query.userId});
  if (!query.text.empty()) {
    q->search({"saleNumber", "userName"}, query.text);
  } else {
    q->where({.field = "status", .isEqualTo = std::string(enumName(*query.status))});
  }
  q->orderBy("createdAt").descending().keyTimeField("createdAt").offset(offset).limit(limit);
  co_return co_await record_access::select<Sale>(std::move(q));
}

}  // namespace

bool isNewestHundred(const HistoryQuery& query) {
  return query.text.empty() && !query.status;
}

SalesRecords dataSalesRecords() {
  SalesRecords r;
  r.read = [](std::string box, std::string key) { return OfflineDB::get(std::move(box), std::move(key)); };
  r.write = [](std::vector<RecordWrite> writes) { return OfflineDB::write(std::move(writes)); };
  r.refundsOf = [](std::string number) { return SaleRepository::refundsOf(std::move(number)); };
  r.history = &historyPage;
  r.count = [] { return OfflineDB::count(boxes::kSales); };
  return r;
}

}  // namespace sorvanta
