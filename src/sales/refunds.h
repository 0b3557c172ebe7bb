// Refunds: a sale given back in full or in part, each stored whole or not
// at all. One batch holds the sale's new status, the refund record (a
// partial refund), every product put back into stock and its stock-in
// movement, so a crash or a lost connection leaves either all of it or
// none.
//
// Both refunds decide from the sale as stored, never from a list on
// screen: a full refund needs it paid, a partial refund paid or
// partialRefunded with every quantity within what is still refundable (the
// refund records of the whole box counted). The sale is written only while
// it is still the record read, so two PCs refunding one sale at once store
// one refund: the other reads the sale again and decides anew (refused
// when nothing is left). A product changed meanwhile is read again too.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_SALES_REFUNDS_H_
#define SORVANTA_SALES_REFUNDS_H_

#include <QCoroTask>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/record_writes.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "sales/sales_records.h"

namespace sorvanta {

// The refund was refused (the stored sale cannot be refunded so, or the
// session lacks what it needs); nothing was stored.
class RefundRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Who refunds, where, and how new sale numbers are drawn.
struct RefundContext {
  std::optional<User> user;
  std::optional<Store> store;
  std::optional<POSDevice> device;  // needed by a partial refund
  // The shift open on this PC, whose drawer the refund's money leaves; none
  // when no shift is open here (the refund then counts in no drawer).
  std::optional<std::string> shiftId;
  // A sale number that no sale of the instant's day carries yet; throws
  // when none was found.
  std::function<QCoro::Task<std::string>(Instant)> newNumber;
};

// One line to give back: the position of the line in the sale, and how
// many of it.
struct RefundPick {
  size_t line = 0;
  int64_t quantity = 0;
};

class Refunds {
 public:
  static constexpr int kMaxAttempts = 8;

  explicit Refunds(SalesRecords records) : records_(std::move(records)) {}

  // Marks the stored sale `saleId` refunded, naming the context's shift as
  // the one its money left, and puts all its lines back. Gives the sale as
  // stored. Throws RefundRefused, or the storage error.
  QCoro::Task<Sale> refundSale(std::string saleId, RefundContext context);

  // Stores a refund record of the picked lines of the stored sale `saleId`
  // (its shiftId the sale's, its refundShiftId the context's shift), sets
  // the sale partialRefunded or (every line covered) refunded and puts the
  // lines back. A line of price 0 may be given back alone: its goods come
  // back and its record hands back 0. Gives the refund record. Throws as
  // refundSale.
  QCoro::Task<Sale> partialRefund(std::string saleId, std::vector<RefundPick> picks,
                                  RefundContext context);

 private:
  // The stored sale and its map, or RefundRefused when there is none.
  struct Read {
    vorn::Map map;
    Sale sale;
  };
  QCoro::Task<Read> readSale(const std::string& saleId);
  // Adds to writes the products of `lines` with their stock raised, each
  // while still as read, and their stock-in movements for `reference`.
  QCoro::Task<void> addRestock(const std::vector<SaleItem>& lines, const std::string& reference,
                               const RefundContext& context, Instant at,
                               std::vector<RecordWrite>& writes);

  SalesRecords records_;
};

}  // namespace sorvanta

#endif  // SORVANTA_SALES_REFUNDS_H_
