#include "data/sales_repositories.h"

#include <chrono>
#include <unordered_set>

#include "data/box_names.h"
#include "data/iso8601.h"
#include "data/record_access.h"
#include "data/record_error.h"
#include "data/sales_money.h"
#include "data/unreadable_records.h"

namespace sorvanta {

using namespace record_access;

namespace {

std::unique_ptr<Query> salesOf(const std::optional<std::string>& userId) {
  auto q = OfflineDB::collection(boxes::kSales);
  if (userId) q->where({.field = "userId", .isEqualTo = *userId});
  return q;
}

// The last microsecond of the second that holds t.
Instant endOfSecond(Instant t) {
  using namespace std::chrono;
  return floor<seconds>(t) + seconds(1) - microseconds(1);
}

std::unique_ptr<Query> betweenQuery(Instant from, Instant to) {
  // Texts of createdAt carry milliseconds and, when not zero, microseconds;
  // the bound at the last microsecond of `to`'s second keeps every sale of
  // that second, which a bound at its whole second would cut off.
  // A sale's id is made with its createdAt, so only the ids of nearby
  // seconds are read locally.
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "createdAt", .isGreaterThanOrEqualTo = formatIso8601(from)})
      .where({.field = "createdAt", .isLessThanOrEqualTo = formatIso8601(endOfSecond(to))})
      .orderBy("createdAt")
      .descending()
      .keyTimeField("createdAt");
  return q;
}

}  // namespace

QCoro::Task<std::vector<Sale>> SaleRepository::latest() {
  return record_access::latest<Sale>(boxes::kSales, 100);
}

QCoro::Task<std::vector<Sale>> SaleRepository::byUser(std::string userId) {
  // A sale's id is made with its createdAt: the reading stops once the
  // cashier's remaining sales are too old for the newest 100.
  auto q = salesOf(std::move(userId));
  q->orderBy("createdAt").descending().limit(100).keyTimeField("createdAt");
  return select<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::byStatus(SaleStatus status,
                                                        std::optional<std::string> userId) {
  auto q = salesOf(userId);
  q->where({.field = "status", .isEqualTo = std::string(enumName(status))})
      .orderBy("createdAt")
      .descending();
  return select<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::search(std::string text,
                                                      std::optional<std::string> userId) {
  auto q = salesOf(userId);
  q->search({"saleNumber", "userName"}, std::move(text));
  return select<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::byCustomer(std::string customerId) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "customerId", .isEqualTo = std::move(customerId)})
      .orderBy("createdAt")
      .descending();
  return select<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::between(Instant from, Instant to) {
  return select<Sale>(betweenQuery(from, to));
}

QCoro::Task<> SaleRepository::visitBetween(Instant from, Instant to,
                                           std::function<void(const SaleView&)> take,
                                           std::function<void()> restart) {
  bool failed = false;
  const std::unique_ptr<Query> q = betweenQuery(from, to);
  co_await q->visitStored([&take, &failed](const vorn::ValueView& stored) {
    if (failed) return;
    try {
      take(SaleView(stored));
    } catch (const RecordTypeError&) {
      failed = true;
    }
  });
  if (!failed) co_return;
  restart();
  SkippedRecords unreadable(boxes::kSales);
  const std::unique_ptr<Query> again = betweenQuery(from, to);
  co_await again->visitStored([&take, &unreadable](const vorn::ValueView& stored) {
    try {
      SaleView(stored).check();
    } catch (const RecordTypeError& e) {
      unreadable.add(stored, e);
      return;
    }
    take(SaleView(stored));
  });
  unreadable.report();
}

QCoro::Task<std::vector<Sale>> SaleRepository::refundsOf(std::string saleNumber) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "originalSaleNumber", .isEqualTo = std::move(saleNumber)})
      .where({.field = "status", .isEqualTo = std::string(enumName(SaleStatus::refunded))})
      .orderBy("createdAt")
      .descending();
  return select<Sale>(std::move(q));
}

QCoro::Task<> SaleRepository::save(Sale sale) {
  return record_access::save(boxes::kSales, std::move(sale));
}

QCoro::Task<std::vector<CashRegister>> ShiftRepository::latest() {
  return record_access::latest<CashRegister>(boxes::kShifts, 100);
}

QCoro::Task<std::vector<CashRegister>> ShiftRepository::byUser(std::string userId) {
  auto q = OfflineDB::collection(boxes::kShifts);
  q->where({.field = "userId", .isEqualTo = std::move(userId)})
      .orderBy("openedAt")
      .descending()
      .limit(100);
  return select<CashRegister>(std::move(q));
}

QCoro::Task<> ShiftRepository::save(CashRegister shift) {
  return record_access::save(boxes::kShifts, std::move(shift));
}

QCoro::Task<std::optional<CashRegister>> findOpenShiftOfUser(std::string userId) {
  auto q = OfflineDB::collection(boxes::kShifts);
  q->where({.field = "userId", .isEqualTo = std::move(userId)})
      .where({.field = "status", .isEqualTo = "open"});
  return first<CashRegister>(std::move(q));
}

QCoro::Task<std::vector<CashMovement>> CashMovementRepository::byShift(std::string shiftId) {
  auto q = OfflineDB::collection(boxes::kCashMovements);
  q->where({.field = "shiftId", .isEqualTo = std::move(shiftId)}).orderBy("createdAt").descending();
  return select<CashMovement>(std::move(q));
}

QCoro::Task<> CashMovementRepository::save(CashMovement movement) {
  return record_access::save(boxes::kCashMovements, std::move(movement));
}

QCoro::Task<std::vector<Sale>> SaleRepository::byShift(std::string shiftId) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "shiftId", .isEqualTo = std::move(shiftId)}).orderBy("createdAt").descending();
  return select<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::refundsMadeIn(std::string shiftId) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "refundShiftId", .isEqualTo = std::move(shiftId)})
      .orderBy("createdAt")
      .descending();
  return select<Sale>(std::move(q));
}

QCoro::Task<std::optional<Sale>> SaleRepository::bySaleNumber(std::string saleNumber) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "saleNumber", .isEqualTo = std::move(saleNumber)});
  return first<Sale>(std::move(q));
}

QCoro::Task<std::vector<Sale>> SaleRepository::moneyOfShift(std::string shiftId) {
  std::vector<Sale> records = co_await byShift(shiftId);
  std::vector<Sale> made = co_await refundsMadeIn(shiftId);
  std::unordered_set<std::string> known;
  for (const Sale& s : records) {
    if (!isRefundRecord(s)) known.insert(s.saleNumber);
  }
  for (Sale& refund : made) {
    const std::optional<std::string> number =
        isRefundRecord(refund) ? refund.originalSaleNumber : std::nullopt;
    records.push_back(std::move(refund));
    if (!number || !known.insert(*number).second) continue;
    std::optional<Sale> sale = co_await bySaleNumber(*number);
    if (sale) records.push_back(std::move(*sale));
    std::vector<Sale> others = co_await refundsOf(*number);
    for (Sale& other : others) records.push_back(std::move(other));
  }
  co_return records;
}

QCoro::Task<bool> isSaleNumberTaken(std::string saleNumber, Instant first, Instant last) {
  auto q = OfflineDB::collection(boxes::kSales);
  q->where({.field = "createdAt", .isGreaterThanOrEqualTo = formatIso8601(first)})
      .where({.field = "createdAt", .isLessThanOrEqualTo = formatIso8601(last)})
      .where({.field = "saleNumber", .isEqualTo = std::move(saleNumber)})
      .limit(1)
      .keyTimeField("createdAt");
  const std::vector<vorn::Map> found = co_await q->get();
  co_return !found.empty();
}

}  // namespace sorvanta
