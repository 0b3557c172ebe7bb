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
    identity_ = Identity{.id = draft.id, .saleNumber = std::move(number), .createdAt = draft.createdAt};
  }
  draft.id = identity_->id;
  draft.saleNumber = identity_->saleNumber;
  draft.createdAt = identity_->createdAt;
  draft.updatedAt = identity_->createdAt;
  co_await records_.saveSale(draft);
  sale_ = std::move(draft);
  nextLine_ = 0;
  pendingMovement_.reset();
}

QCoro::Task<void> Checkout::takeStock() {
  const auto keepAlive = shared_from_this();
  if (!sale_) throw std::logic_error("Checkout: no stored sale");
  for (; nextLine_ < sale_->items.size(); ++nextLine_) {
    if (!pendingMovement_) {
      const SaleItem& line = sale_->items[nextLine_];
      if (line.productId.empty()) continue;
      const std::optional<Item> item = co_await records_.getItem(line.productId);
      if (!item || !item->trackStock) continue;
      const int64_t taken = stockTakenBy(line, item->unitDisplay);
      Inventory movement = saleMovement(*sale_, *item, taken);
      co_await records_.saveItem(item->copyWith(item->stock - taken, sale_->createdAt));
      pendingMovement_ = std::move(movement);
    }
    co_await records_.saveMovement(*pendingMovement_);
    pendingMovement_.reset();
  }
}

}  // namespace sorvanta
