// Checkout: turns a paid cart into a stored sale and takes its lines off
// stock, and remembers how far it got so that a sale is never stored twice
// and no line's stock moves twice.
//
// storeSale draws a sale number that no sale of that day carries yet
// (drawing again while it does, at most kMaxNumberDraws times), then stores
// the sale; the sale is durable before storeSale completes. The id, number
// and time drawn for a sale are kept when its write fails, and the next
// storeSale writes under them again: a write whose answer was lost (LAN
// client mode) is then overwritten, never doubled.
//
// takeStock then handles the lines in cart order: each product that tracks
// stock is read just before and written with its stock lowered (no lower
// bound), and a stock-out movement is written for it. Lines without a
// stored product (typed in by hand, or deleted meanwhile) and products that
// do not track stock are passed over. When the records store batches all
// or nothing (the local box store), the products of every remaining line
// go in one batch and then their movements in another: three synced writes
// per sale whatever its size. Otherwise each line's product and then its
// movement are written one at a time.
//
// A failure stops at that step and is remembered: the next takeStock
// carries on with the step that failed, so each line's stock moves exactly
// once and its movement is written once.
//
// The object is shared: a running step keeps it alive, so its owner may go
// away (or start a new checkout) while a step waits on the LAN server.
// Single-threaded.
#ifndef SORVANTA_POS_CHECKOUT_H_
#define SORVANTA_POS_CHECKOUT_H_

#include <QCoroTask>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "pos/pos_records.h"
#include "pos/sale_number.h"

namespace sorvanta {

class Checkout : public std::enable_shared_from_this<Checkout> {
 public:
  static constexpr int kMaxNumberDraws = 16;

  // Every operation of `records` that a checkout uses must be set.
  Checkout(PosRecords records, RandomSource random);

  // The sale stored by storeSale, or none before.
  const std::optional<Sale>& storedSale() const { return sale_; }
  // Every line's stock and movement is written.
  bool finished() const {
    return sale_ && stockDone_ >= sale_->items.size() && movementsDue_.empty();
  }

  // Precondition: no sale stored yet. Gives `draft` a free sale number of
  // its createdAt day (or the id, number and time of an earlier failed
  // write) and stores it; the stored sale is kept. Throws when every draw
  // is taken or a storage step fails.
  QCoro::Task<void> storeSale(Sale draft);

  // Precondition: a sale is stored. Handles the lines not yet handled;
  // throws at the first failing step, which the next call starts with.
  QCoro::Task<void> takeStock();

 private:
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
  // Lines before this one have their products written.
  size_t stockDone_ = 0;
  // The movements of written products, not yet stored.
  std::vector<Inventory> movementsDue_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CHECKOUT_H_
