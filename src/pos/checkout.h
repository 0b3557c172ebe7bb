// Checkout: turns a paid cart into a stored sale and takes its lines off
// stock, and remembers how far it got so that a sale is never stored twice.
//
// storeSale draws a sale number that no sale of that day carries yet
// (drawing again while it does, at most kMaxNumberDraws times), then stores
// the sale; the sale is durable before storeSale completes. The id, number
// and time drawn for a sale are kept when its write fails, and the next
// storeSale writes under them again: a write whose answer was lost (LAN
// client mode) is then overwritten, never doubled. takeStock then
// handles the lines in cart order: for each product that tracks stock it
// writes the product with its stock lowered (read just before, no lower
// bound) and then the stock-out movement. A failure stops at that step and
// is remembered: the next takeStock carries on with the step that failed,
// so each line's stock moves exactly once and its movement is written once.
// Lines without a stored product (typed in by hand, or deleted meanwhile)
// and products that do not track stock are passed over.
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
  // Every line's stock is handled.
  bool finished() const { return sale_ && nextLine_ >= sale_->items.size(); }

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
  size_t nextLine_ = 0;
  // The movement of line nextLine_ once its product is written.
  std::optional<Inventory> pendingMovement_;
};

}  // namespace sorvanta

#endif  // SORVANTA_POS_CHECKOUT_H_
