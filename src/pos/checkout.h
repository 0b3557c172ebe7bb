// Checkout: turns a paid cart into a stored sale with its stock taken off,
// as one write: the sale, every lowered product and every stock-out
// movement are stored all or nothing (one commit on the local box store;
// in LAN client mode the server applies the batch the same way).
//
// storeSale draws a sale number that no sale of that day carries yet
// (drawing again while it does, at most kMaxNumberDraws times). It then
// reads each product of the lines that tracks stock, lowers it (no lower
// bound) and writes the batch; a product on two lines is read once and
// lowered by both. Lines without a stored product (typed in by hand, or
// deleted meanwhile) and products that do not track stock are passed over.
//
// Two PCs selling one product at once lose no decrement: each product is
// written only while it is still the record that was read; when another
// write came first, the products are read again and the batch is rebuilt,
// at most kMaxStockAttempts times in all.
//
// The id, number and time drawn for a sale are kept when its write fails,
// and the next storeSale writes under them again. The sale is written only
// while its id holds nothing, so a write whose answer was lost (LAN client
// mode) is never doubled: the next attempt finds the sale it stored and
// completes with it, without taking the stock again.
//
// The object is shared: a running step keeps it alive, so its owner may go
// away (or start a new checkout) while a step waits on the LAN server.
// Single-threaded.
#ifndef SORVANTA_POS_CHECKOUT_H_
#define SORVANTA_POS_CHECKOUT_H_

#include <QCoroTask>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/record_writes.h"
#include "data/sales_records.h"
#include "pos/pos_records.h"
#include "pos/sale_number.h"

namespace sorvanta {

class Checkout : public std::enable_shared_from_this<Checkout> {
 public:
  static constexpr int kMaxNumberDraws = 16;
  static constexpr int kMaxStockAttempts = 8;

  // Every operation of `records` that a checkout uses must be set.
  Checkout(PosRecords records, RandomSource random);

  // The sale stored by storeSale, or none before.
  const std::optional<Sale>& storedSale() const { return sale_; }

  // Precondition: no sale stored yet. Gives `draft` a free sale number of
  // its createdAt day (or the id, number and time of an earlier failed
  // attempt) and stores it with its stock taken off; the stored sale is kept.
  // Throws, with nothing stored by this call, when every draw is taken, a
  // read or the write fails, or products kept changing.
  QCoro::Task<void> storeSale(Sale draft);

 private:
  // The batch of `sale`: the sale, its lowered products (each on the
  // condition that it is still as read) and its movements.
  QCoro::Task<std::vector<RecordWrite>> buildWrites(const Sale& sale);

  PosRecords records_;
  RandomSource random_;
  // The id, number and time of the sale being stored, once drawn.
  struct Identity {
    std::string id;
    std::string saleNumber;
    Instant createdAt;
  };
  std::optional<Identity> identity_;
  std::optional<Sale> sale_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CHECKOUT_H_
