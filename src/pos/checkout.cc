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

  for (int attempt = 1;; ++attempt) {
    std::vector<RecordWrite> writes = co_await buildWrites(draft);
    try {
      co_await records_.write(std::move(writes));
      sale_ = std::move(draft);
      co_return;
    } catch (const WriteConflict& conflict) {
      if (conflict.box() == "sales") {
        // An earlier attempt stored the sale with its stock, but its answer
        // was lost: that sale is the one stored.
        if (!conflict.stored()) throw;
        sale_ = Sale::fromJson(*conflict.stored());
        co_return;
      }
      if (attempt >= kMaxStockAttempts) throw;
      // A product was written since it was read: read again.
    }
  }
}

QCoro::Task<std::vector<RecordWrite>> Checkout::buildWrites(const Sale& sale) {
  struct Product {
    vorn::Map read;
    Item item;
  };
  std::vector<Product> products;
  std::vector<Inventory> movements;
  for (const SaleItem& line : sale.items) {
    if (line.productId.empty()) continue;
    Product* held = nullptr;
    for (Product& p : products) {
      if (p.item.id == line.productId) held = &p;
    }
    if (held == nullptr) {
      std::optional<vorn::Map> read = co_await records_.read("items", line.productId);
      if (!read) continue;
      Item item = Item::fromJson(*read);
      held = &products.emplace_back(Product{.read = std::move(*read), .item = std::move(item)});
    }
    if (!held->item.trackStock) continue;
    const int64_t taken = stockTakenBy(line, held->item.unitDisplay);
    movements.push_back(saleMovement(sale, held->item, taken));
    held->item = held->item.copyWith(held->item.stock - taken, sale.createdAt);
  }

  std::vector<RecordWrite> writes;
  writes.reserve(1 + products.size() + movements.size());
  writes.push_back(RecordWrite::put("sales", sale.id, sale.toJson()).ifStored(std::nullopt));
  for (Product& p : products) {
    if (!p.item.trackStock) continue;
    writes.push_back(RecordWrite::put("items", p.item.id, p.item.toJson()).ifStored(std::move(p.read)));
  }
  for (const Inventory& m : movements) writes.push_back(RecordWrite::put("inventory", m.id, m.toJson()));
  co_return writes;
}

}  // namespace sorvanta
