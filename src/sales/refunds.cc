#include "sales/refunds.h"

#include <map>

#include "data/box_names.h"
#include "data/catalog_records.h"
#include "data/record_id.h"
#include "sales/refund_lines.h"

namespace sorvanta {
namespace {

void require(bool ok, const char* what) {
  if (!ok) throw RefundRefused(what);
}

}  // namespace

QCoro::Task<Refunds::Read> Refunds::readSale(const std::string& saleId) {
  std::optional<vorn::Map> map = co_await records_.read(boxes::kSales, saleId);
  require(map.has_value(), "Refunds: no such sale");
  Sale sale = Sale::fromJson(*map);
  co_return Read{.map = std::move(*map), .sale = std::move(sale)};
}

QCoro::Task<void> Refunds::addRestock(const std::vector<SaleItem>& lines,
                                      const std::string& reference,
                                      const RefundContext& context, Instant at,
                                      std::vector<RecordWrite>& writes) {
  struct Product {
    vorn::Map read;
    Item item;
    bool found = false;
  };
  std::map<std::string, Product> products;
  std::vector<std::string> order;
  std::vector<Inventory> movements;
  for (const SaleItem& line : lines) {
    if (line.productId.empty()) continue;  // typed in by hand: no stock
    auto [it, isNew] = products.try_emplace(line.productId);
    Product& p = it->second;
    if (isNew) {
      std::optional<vorn::Map> read = co_await records_.read(boxes::kItems, line.productId);
      if (read) {
        p.item = Item::fromJson(*read);
        p.read = std::move(*read);
        p.found = true;
        order.push_back(line.productId);
      }
    }
    if (!p.found || !p.item.trackStock) continue;
    const int64_t back = restockQuantity(line, p.item.unitDisplay);
    movements.push_back(Inventory{.id = generateId(),
                                  .storeId = context.store->id,
                                  .itemId = p.item.id,
                                  .itemName = p.item.name,
                                  .quantity = back,
                                  .type = InventoryType::stockIn,
                                  .reason = InventoryReason::refund,
                                  .reference = reference,
                                  .notes = std::nullopt,
                                  .userId = context.user->id,
                                  .userName = context.user->name,
                                  .synced = false,
                                  .createdAt = at});
    p.item = p.item.copyWith(p.item.stock + back, at);
  }
  for (const std::string& id : order) {
    Product& p = products.at(id);
    if (!p.item.trackStock) continue;
    writes.push_back(
        RecordWrite::put(boxes::kItems, id, p.item.toJson()).ifStored(std::move(p.read)));
  }
  for (const Inventory& m : movements) {
    writes.push_back(RecordWrite::put(boxes::kInventory, m.id, m.toJson()));
  }
}

QCoro::Task<Sale> Refunds::refundSale(std::string saleId, RefundContext context) {
  require(context.user && context.store, "Refunds: no user or store");
  for (int attempt = 1;; ++attempt) {
    Read read = co_await readSale(saleId);
    require(read.sale.status == SaleStatus::paid, "Refunds: the sale is not paid");
    const Instant at = now();
    Sale refunded = read.sale.copyWith(SaleStatus::refunded, at);
    refunded.refundShiftId = context.shiftId.value_or("");
    std::vector<RecordWrite> writes;
    writes.push_back(RecordWrite::put(boxes::kSales, refunded.id, refunded.toJson())
                         .ifStored(std::move(read.map)));
    co_await addRestock(refunded.items, refunded.id, context, at, writes);
    try {
      co_await records_.write(std::move(writes));
      co_return refunded;
    } catch (const WriteConflict&) {
      // The sale or a product changed since it was read: decide again.
      if (attempt >= kMaxAttempts) throw;
    }
  }
}

QCoro::Task<Sale> Refunds::partialRefund(std::string saleId, std::vector<RefundPick> picks,
                                         RefundContext context) {
  require(context.user && context.store && context.device, "Refunds: no user, store or terminal");
  require(!picks.empty(), "Refunds: nothing picked");
  const Instant at = now();
  const std::string refundId = generateId();
  const std::string number = co_await context.newNumber(at);
  for (int attempt = 1;; ++attempt) {
    Read read = co_await readSale(saleId);
    const Sale& sale = read.sale;
    require(sale.status == SaleStatus::paid || sale.status == SaleStatus::partialRefunded,
            "Refunds: the sale cannot be refunded");
    std::vector<Sale> earlier = co_await records_.refundsOf(sale.saleNumber);
    std::vector<int64_t> left = refundableQuantities(sale, refundedQuantities(earlier));

    std::vector<SaleItem> lines;
    for (const RefundPick& pick : picks) {
      require(pick.line < sale.items.size(), "Refunds: no such line");
      require(pick.quantity >= 1 && pick.quantity <= left[pick.line],
              "Refunds: more than is refundable");
      left[pick.line] -= pick.quantity;
      SaleItem line = sale.items[pick.line];
      line.id = generateId();
      line.quantity = pick.quantity;
      lines.push_back(std::move(line));
    }
    bool last = true;
    for (int64_t q : left) last = last && q == 0;

    const RefundAmounts amounts =
        refundAmounts(sale, lines, earlier, last, context.store->currencyCode);
    Sale refund{.id = refundId,
                .saleNumber = number,
                .originalSaleNumber = sale.saleNumber,
                .storeId = sale.storeId,
                .shiftId = sale.shiftId,
                .userId = context.user->id,
                .userName = context.user->name,
                .posId = context.device->id,
                .posName = context.device->name,
                .items = lines,
                .payments = {},
                .subtotal = amounts.subtotal,
                .discountTotal = amounts.discountTotal,
                .taxTotal = amounts.taxTotal,
                .total = amounts.total,
                .amountReceived = 0,
                .change = 0,
                .status = SaleStatus::refunded,
                .synced = false,
                .createdAt = at,
                .updatedAt = at,
                .refundShiftId = context.shiftId.value_or("")};
    const Sale changed =
        sale.copyWith(last ? SaleStatus::refunded : SaleStatus::partialRefunded, at);

    std::vector<RecordWrite> writes;
    writes.push_back(RecordWrite::put(boxes::kSales, refund.id, refund.toJson()).ifStored(std::nullopt));
    writes.push_back(RecordWrite::put(boxes::kSales, changed.id, changed.toJson())
                         .ifStored(std::move(read.map)));
    co_await addRestock(refund.items, refund.id, context, at, writes);
    try {
      co_await records_.write(std::move(writes));
      co_return refund;
    } catch (const WriteConflict& conflict) {
      // An earlier attempt stored this refund, its answer lost: done.
      if (conflict.box() == boxes::kSales && conflict.key() == refundId && conflict.stored()) {
        co_return Sale::fromJson(*conflict.stored());
      }
      if (attempt >= kMaxAttempts) throw;
    }
  }
}

}  // namespace sorvanta
