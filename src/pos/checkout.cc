#include "pos/checkout.h"

#include <stdexcept>

#include "pos/sale_builder.h"

namespace sorvanta {

Checkout::Checkout(PosRecords records, RandomSource random)
    : records_(std::move(records)), random_(std::move(random)) {}

QCoro::Task<void> Checkout::storeSale(Sale draft) {
  const auto keepAlive = shared_from_this();
  if (sale_) throw std::logic_error("Checkout: the sale is stored already");
  if (!identity_) {
    const DayRange day = localDayOf(draft.createdAt);
    std::string number;
    for (int draw = 0; draw < kMaxNumberDraws && number.empty(); ++draw) {
      std::string candidate = generateSaleNumber(draft.createdAt, random_);
      if (!co_await records_.saleNumberTaken(candidate, day.first, day.last)) {
        number = std::move(candidate);
      }
    }
    if (number.empty()) throw std::runtime_error("Checkout: every drawn sale number is taken");
    identity_ =
        Identity{.id = draft.id, .saleNumber = std::move(number), .createdAt = draft.createdAt};
  }
  draft.id = identity_->id;
  draft.saleNumber = identity_->saleNumber;
  draft.createdAt = identity_->createdAt;
  draft.updatedAt = identity_->createdAt;
  co_await records_.saveSale(draft);
  sale_ = std::move(draft);
  stockDone_ = 0;
  movementsDue_.clear();
}

QCoro::Task<void> Checkout::takeStock() {
  const auto keepAlive = shared_from_this();
  if (!sale_) throw std::logic_error("Checkout: no stored sale");
  const std::vector<SaleItem>& lines = sale_->items;
  while (true) {
    if (!movementsDue_.empty()) {
      co_await records_.saveMovements(movementsDue_);
      movementsDue_.clear();
    }
    if (stockDone_ >= lines.size()) break;

    // The next group: every remaining line when a batch is all or nothing,
    // else the next line alone.
    const size_t end = records_.atomicBatches() ? lines.size() : stockDone_ + 1;
    std::vector<Item> products;
    std::vector<Inventory> movements;
    for (size_t i = stockDone_; i < end; ++i) {
      const SaleItem& line = lines[i];
      if (line.productId.empty()) continue;
      // A product on two lines is read once and lowered by both.
      Item* held = nullptr;
      for (Item& p : products) {
        if (p.id == line.productId) held = &p;
      }
      std::optional<Item> item;
      if (held) {
        item = *held;
      } else {
        item = co_await records_.getItem(line.productId);
      }
      if (!item || !item->trackStock) continue;
      const int64_t taken = stockTakenBy(line, item->unitDisplay);
      Item lowered = item->copyWith(item->stock - taken, sale_->createdAt);
      if (held) {
        *held = std::move(lowered);
      } else {
        products.push_back(std::move(lowered));
      }
      movements.push_back(saleMovement(*sale_, *item, taken));
    }
    if (!products.empty()) co_await records_.saveItems(std::move(products));
    stockDone_ = end;
    movementsDue_ = std::move(movements);
  }
}

}  // namespace sorvanta
