// The record operations of the sales history and its refunds, as the data
// layer provides them (locally, or on the LAN server in client mode). Every
// operation runs on the event loop; a failing one throws.
#ifndef SORVANTA_SALES_SALES_RECORDS_H_
#define SORVANTA_SALES_SALES_RECORDS_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/record_writes.h"
#include "data/sales_records.h"

namespace sorvanta {

// Which sales the history lists.
struct HistoryQuery {
  std::string text{};                  // not empty: the search (status ignored)
  std::optional<SaleStatus> status{};  // none: the newest 100
  std::optional<std::string> userId{}; // a cashier's own sales only
  friend bool operator==(const HistoryQuery&, const HistoryQuery&) = default;
};

// Whether the query's list is the newest 100 (known whole) rather than
// every match, read a page at a time.
bool isNewestHundred(const HistoryQuery& query);

struct SalesRecords {
  // The record stored under key in box, as stored, or none.
  std::function<QCoro::Task<std::optional<vorn::Map>>(std::string box, std::string key)> read;
  // A batch of writes, all or nothing (WriteConflict when a condition fails).
  std::function<QCoro::Task<void>(std::vector<RecordWrite> writes)> write;
  // The refund records of a sale number over the whole box.
  std::function<QCoro::Task<std::vector<Sale>>(std::string saleNumber)> refundsOf;
  // Up to `limit` sales of the query from position `offset`, newest
  // createdAt first (the newest 100 ignore the window's end past 100).
  std::function<QCoro::Task<std::vector<Sale>>(HistoryQuery query, int64_t offset, int64_t limit)>
      history;
  // Every sale of the box, for the export's count.
  std::function<QCoro::Task<int64_t>()> count;
};

SalesRecords dataSalesRecords();

}  // namespace sorvanta

#endif  // SORVANTA_SALES_SALES_RECORDS_H_
