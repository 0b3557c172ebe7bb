#include "data/record_kinds.h"

#include "data/box_names.h"
#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {
namespace {

template <typename R>
void readsAs(const vorn::Map& map) {
  static_cast<void>(R::fromJson(map));
}

}  // namespace

void checkRecordOfBox(std::string_view box, const vorn::Map& map) {
  using Check = void (*)(const vorn::Map&);
  static constexpr struct {
    std::string_view box;
    Check check;
  } kKinds[] = {
      {boxes::kStore, &readsAs<Store>},
      {boxes::kUsers, &readsAs<User>},
      {boxes::kItems, &readsAs<Item>},
      {boxes::kCategories, &readsAs<Category>},
      {boxes::kCustomers, &readsAs<Customer>},
      {boxes::kInventory, &readsAs<Inventory>},
      {boxes::kSales, &readsAs<Sale>},
      {boxes::kShifts, &readsAs<CashRegister>},
      {boxes::kCashMovements, &readsAs<CashMovement>},
      {boxes::kDiscounts, &readsAs<Discount>},
      {boxes::kPaymentMethods, &readsAs<PaymentMethod>},
      {boxes::kPosDevices, &readsAs<POSDevice>},
      {boxes::kPrinters, &readsAs<Printer>},
  };
  for (const auto& kind : kKinds) {
    if (kind.box == box) {
      kind.check(map);
      return;
    }
  }
}

}  // namespace sorvanta
