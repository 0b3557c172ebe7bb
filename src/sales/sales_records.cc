#include "sales/sales_records.h"

#include <algorithm>

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/record_access.h"
#include "data/sales_repositories.h"

namespace sorvanta {
namespace {

void newestFirst(std::vector<Sale>& sales) {
  std::stable_sort(sales.begin(), sales.end(),
                   [](const Sale& a, const Sale& b) { return a.createdAt > b.createdAt; });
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
