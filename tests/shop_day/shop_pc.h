// A shop's PC without its window, for the journeys of several PCs: the
// session and the main layout's controllers as the application puts them
// together (ShopPc), a sale at its counter, what the shop checks at the end
// of a day (read through the data layer: on this PC's boxes, or on the LAN
// server in client mode), and a full refund through the refund code, as
// the sales history makes it.
#ifndef SORVANTA_TESTS_SHOP_DAY_SHOP_PC_H_
#define SORVANTA_TESTS_SHOP_DAY_SHOP_PC_H_

#include <QCoroTask>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_features.h"
#include "app/core/controller_registry.h"
#include "app/core/session_controller.h"
#include "app/data_wiring.h"
#include "app/shell_controller.h"
#include "app/shell_pages.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/offline_db.h"
#include "data/record_writes.h"
#include "data/sale_view.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "pos/pos_controller.h"
#include "pos/sale_number.h"
#include "sales/refunds.h"
#include "sales/sales_records.h"
#include "shifts/shift_controller.h"

namespace sorvanta::testing {

// One PC: its session and, once someone signed in, the main layout's
// controllers, which reload on the LAN server's change events in client
// mode as the window's do.
struct ShopPc {
  ShopPc() : session(dataSessionLookups()), features(&session, &registry) {}
  ~ShopPc() {
    if (shell) shell->onStop();
    registry.clear();
  }

  // The PIN sign-in on the terminal `terminalId`, with the user's open
  // shift restored; the main layout starts with the first sign-in. Whether
  // the PIN was taken.
  QCoro::Task<bool> signIn(QString pin, std::string terminalId) {
    co_await session.loadStore();
    const std::optional<User> user = co_await session.loginWithPin(pin);
    if (!user) co_return false;
    co_await useTerminal(terminalId);
    co_await session.restoreOpenShift();
    if (!shell) {
      shell = std::make_unique<ShellController>(&session, &registry, buildShellTable(features.features()));
      shell->onStart();
    }
    co_return true;
  }

  // The terminal chosen, as the open-shift dialog's choice.
  QCoro::Task<void> useTerminal(std::string terminalId) {
    std::vector<POSDevice> devices = co_await POSDeviceRepository::getAll();
    for (const POSDevice& device : devices) {
      if (device.id == terminalId) session.setCurrentDevice(device);
    }
  }

  // A full refund of the stored sale `saleId` by the signed-in user, as the
  // history's refund button makes it. Whether this call stored it (false:
  // refused, as when another PC refunded the sale first).
  QCoro::Task<bool> refund(std::string saleId) {
    try {
      RefundContext context;
      context.user = session.currentUser();
      context.store = session.currentStore();
      co_await Refunds(dataSalesRecords()).refundSale(std::move(saleId), std::move(context));
    } catch (const RefundRefused&) {
      co_return false;
    }
    co_return true;
  }

  PosController& pos() { return registry.get<PosController>(); }
  ShiftController& shifts() { return registry.get<ShiftController>(); }

  // One sale at the counter of `units` of `item`, paid in cash to the cent.
  QCoro::Task<std::optional<Sale>> sell(Item item, int units) {
    PosController& counter = pos();
    counter.clearCart();
    for (int i = 0; i < units; ++i) counter.addProduct(item);
    counter.addPayment("cash", "Dinheiro", counter.total());
    co_return co_await counter.completeSale(counter.total(), 0);
  }

  SessionController session;
  ControllerRegistry registry;
  AppFeatures features;
  std::unique_ptr<ShellController> shell;
};

struct ShopFigures {
  int64_t sales = 0;       // every sale record of today
  double paidTotal = 0;    // the sum of today's paid sales
  int64_t stock = 0;       // the product's stock
  int64_t movements = 0;   // the product's stock movements
};

inline QCoro::Task<ShopFigures> readShopFigures(std::string itemId) {
  ShopFigures f;
  const DayRange today = localDayOf(now());
  co_await SaleRepository::visitBetween(
      today.first, today.last,
      [&f](const SaleView& sale) {
        ++f.sales;
        if (sale.status() == SaleStatus::paid) f.paidTotal += sale.total();
      },
      [&f] { f.sales = 0, f.paidTotal = 0; });
  const std::optional<Item> item = co_await ItemRepository::getById(itemId);
  f.stock = item ? item->stock : 0;
  f.movements = static_cast<int64_t>((co_await InventoryRepository::byItem(itemId)).size());
  co_return f;
}

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SHOP_DAY_SHOP_PC_H_
