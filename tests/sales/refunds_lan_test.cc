// Two client PCs refund the same sale at the same moment through a real LAN
// server on 127.0.0.1, round after round, in every pairing of a full and a
// partial refund: one refund is stored, the other PC is refused, the stock
// comes back once, and the race did happen (the server refused a stale
// sale write).
#include <gtest/gtest.h>

#include "app/qt_app.h"
#include "data/record_id.h"
#include "data/catalog_records.h"
#include "data/local_query.h"
#include "lan/lan_loopback.h"
#include "sales/refunds.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

const char kStore[] = "5f0000000000000000000001";

// A PC at the history: its LAN client and what a refund needs.
struct Pc {
  Pc(const testing::LoopbackServer& server, int* conflicts, const char* device)
      : client(server.client()) {
    records.read = [this](std::string box, std::string key) { return client->get(std::move(box), std::move(key)); };
    records.write = [this, conflicts](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      try {
        co_await client->write(std::move(writes));
      } catch (const WriteConflict&) {
        ++*conflicts;
        throw;
      }
    };
    records.refundsOf = [this](std::string number) -> QCoro::Task<std::vector<Sale>> {
      LocalQuery q("sales", nullptr);
      q.where({.field = "originalSaleNumber", .isEqualTo = number});
      std::vector<Sale> out;
      for (const vorn::Map& m : co_await client->query("sales", q.toBody())) out.push_back(Sale::fromJson(m));
      co_return out;
    };
    context.user = User{.id = std::string("5f00000000000000000000b") + device, .storeId = kStore,
                        .name = "Bruna", .role = UserRole::manager};
    context.store = Store{.id = kStore, .name = "Shop", .currencyCode = "BRL", .currencySymbol = "R$"};
    context.device = POSDevice{.id = std::string("5f00000000000000000000d") + device, .name = "Caixa",
                               .storeId = kStore};
    context.newNumber = [device](Instant) -> QCoro::Task<std::string> {
      co_return std::string("261217-R") + device + std::to_string(++counter);
    };
  }

  // Gives whether the refund was stored (false: refused).
  QCoro::Task<bool> refund(std::string saleId, bool full) {
    Refunds refunds(records);
    try {
      if (full) {
        co_await refunds.refundSale(saleId, context);
      } else {
        std::vector<RefundPick> picks;
        picks.push_back(RefundPick{.line = 0, .quantity = 1});
        co_await refunds.partialRefund(saleId, std::move(picks), context);
      }
    } catch (const RefundRefused&) {
      co_return false;
    }
    co_return true;
  }

  static inline int counter = 0;
  std::unique_ptr<LanClient> client;
  SalesRecords records;
  RefundContext context;
};

TEST(RefundsLanTest, TwoPcsRefundingOneSaleAtOnceStoreOneRefund) {
  testing::qtApp();
  testing::LoopbackServer server;
  const Item soap{.id = generateId(), .storeId = kStore, .name = "Soap", .price = 3, .stock = 0,
                  .trackStock = true, .isActive = true};
  server.box("items")->put(soap.id, soap.toJson());
  int conflicts = 0;
  Pc first(server, &conflicts, "1");
  Pc second(server, &conflicts, "2");

  constexpr int kRounds = 12;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    Sale sale{.id = generateId(), .saleNumber = "261217-S" + std::to_string(round), .storeId = kStore,
              .shiftId = "h", .userId = "u", .userName = "Ana", .status = SaleStatus::paid,
              .createdAt = now()};
    sale.items = {SaleItem{.id = generateId(), .productId = soap.id, .itemName = "Soap", .price = 3,
                           .quantity = 1}};
    sale.subtotal = sale.total = 3;
    server.box("sales")->put(sale.id, sale.toJson());
    const bool firstFull = round % 2 == 0;
    const bool secondFull = round % 3 == 0;
    QCoro::Task<bool> a = first.refund(sale.id, firstFull);
    QCoro::Task<bool> b = second.refund(sale.id, secondFull);
    const bool storedA = awaitTask(std::move(a));
    const bool storedB = awaitTask(std::move(b));
    EXPECT_NE(storedA, storedB) << "exactly one refund is stored";
    const Sale stored = Sale::fromJson(server.box("sales")->get(sale.id)->asMap());
    EXPECT_EQ(stored.status, SaleStatus::refunded);
  }
  const Item back = Item::fromJson(server.box("items")->get(soap.id)->asMap());
  EXPECT_EQ(back.stock, kRounds) << "one unit back per sale";
  EXPECT_EQ(server.box("inventory")->length(), static_cast<size_t>(kRounds));
  EXPECT_GT(conflicts, 0) << "the two PCs never raced";
}

}  // namespace
}  // namespace sorvanta
