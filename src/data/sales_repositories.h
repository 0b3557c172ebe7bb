// Typed access to sales, shifts and cash movements. Every operation goes
// through OfflineDB, so it works alike in standalone, server and client
// mode; errors of the data layer and of fromJson pass to the caller.
#ifndef SORVANTA_DATA_SALES_REPOSITORIES_H_
#define SORVANTA_DATA_SALES_REPOSITORIES_H_

#include <QCoroTask>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/sale_view.h"
#include "data/sales_records.h"

namespace sorvanta {

class SaleRepository {
 public:
  static QCoro::Task<std::vector<Sale>> latest();  // the newest 100
  // The newest 100 sales of one user, newest first.
  static QCoro::Task<std::vector<Sale>> byUser(std::string userId);
  // The sales of one status (of one user when given), newest first.
  static QCoro::Task<std::vector<Sale>> byStatus(SaleStatus status,
                                                 std::optional<std::string> userId);
  // Sales (of one user when given) whose sale number or user name contains
  // the text, case folded, in key order.
  static QCoro::Task<std::vector<Sale>> search(std::string text, std::optional<std::string> userId);
  static QCoro::Task<std::vector<Sale>> byCustomer(std::string customerId);
  // The sales created from `from` up to and including the whole second of
  // `to` (a sale at 23:59:59.5 belongs to a range that ends at 23:59:59),
  // newest first. Compares the local-time texts of createdAt.
  static QCoro::Task<std::vector<Sale>> between(Instant from, Instant to);
  // The sales of between, in its order, each handed to `take` as stored
  // (sale_view.h) and read in place: a sum over a year of sales holds no
  // decoded sale. A sale that a read of `take` fails on (RecordTypeError)
  // may have been counted in part: `restart` is then called (it must
  // forget what take counted), and the sales are handed over once more,
  // now only those whose every SaleView read succeeds (SaleView::check);
  // the others are passed over and reported (unreadable_records.h). So a
  // figure never counts part of a sale, and sales that all read cost one
  // pass and no read of their own. `take` must not write to the box
  // "sales".
  static QCoro::Task<> visitBetween(Instant from, Instant to,
                                    std::function<void(const SaleView&)> take,
                                    std::function<void()> restart);
  // The refund records of a sale: the sales whose originalSaleNumber is
  // `saleNumber` and whose status is refunded, over the whole box, newest
  // first.
  static QCoro::Task<std::vector<Sale>> refundsOf(std::string saleNumber);
  static QCoro::Task<> save(Sale sale);
  // Every sale of one shift (refund sales included), newest first, no limit.
  static QCoro::Task<std::vector<Sale>> byShift(std::string shiftId);
  // The refunds made in one shift (refund records and sales refunded in
  // full whose refundShiftId names it), newest first, no limit.
  static QCoro::Task<std::vector<Sale>> refundsMadeIn(std::string shiftId);
  // The sale whose number is `saleNumber`, or none.
  static QCoro::Task<std::optional<Sale>> bySaleNumber(std::string saleNumber);
  // Every record the figures of one shift are made from (data/
  // shift_summary.h): byShift, refundsMadeIn, and for each refund made in
  // it of a sale of another shift, that sale and its refund records. A
  // record may come twice.
  static QCoro::Task<std::vector<Sale>> moneyOfShift(std::string shiftId);
};

class ShiftRepository {
 public:
  static QCoro::Task<std::vector<CashRegister>> latest();  // the newest 100
  // The newest 100 shifts opened by one user, by opening time.
  static QCoro::Task<std::vector<CashRegister>> byUser(std::string userId);
  static QCoro::Task<> save(CashRegister shift);
};

// The open shift of a user, or none.
QCoro::Task<std::optional<CashRegister>> findOpenShiftOfUser(std::string userId);

class CashMovementRepository {
 public:
  // The movements of one shift, newest first.
  static QCoro::Task<std::vector<CashMovement>> byShift(std::string shiftId);
  static QCoro::Task<> save(CashMovement movement);
};

// Whether a sale created from `first` to `last` (compared as between
// compares them, on the local-time texts of createdAt) carries the sale
// number `saleNumber` exactly. Checkout asks it for the day of a new
// number; the sales' ids keep the look-up to that day's sales.
QCoro::Task<bool> isSaleNumberTaken(std::string saleNumber, Instant first, Instant last);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SALES_REPOSITORIES_H_
