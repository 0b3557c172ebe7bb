// Two client PCs sell the same product at the same moment through a real
// LAN server on 127.0.0.1, round after round: no decrement is lost, every
// sale keeps its movement, the race did happen (the server refused stale
// stock writes), and a third PC hears every stored write.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "data/record_id.h"
#include "lan/lan_loopback.h"
#include "pos/pos_controller.h"
#include "pos/pos_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

constexpr int64_t kStock = 10'000;

// A PC at the counter: its LAN client, session and controller.
struct Pc {
  Pc(const testing::LoopbackServer& server, int* conflicts) : client(server.client()) {
    testing::fillSession(session);
    PosRecords records;
    records.read = [this](std::string box, std::string key) { return client->get(std::move(box), std::move(key)); };
    records.write = [this, conflicts](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      try {
        co_await client->write(std::move(writes));
      } catch (const WriteConflict&) {
        ++*conflicts;
        throw;
      }
    };
    records.saleNumberTaken = [](std::string, Instant, Instant) -> QCoro::Task<bool> { co_return false; };
    PosServices services;
    services.session = &session;
    services.records = std::move(records);
    services.notify = notices.sink();
    controller = std::make_unique<PosController>(std::move(services));
  }

  // Starts the checkout of `units` of item, paid in cash.
  QCoro::Task<std::optional<Sale>> sell(const Item& item, int units) {
    controller->clearCart();
    for (int i = 0; i < units; ++i) controller->addProduct(item);
    controller->addPayment("cash", "Dinheiro", controller->total());
    return controller->completeSale(controller->total(), 0);
  }

  std::unique_ptr<LanClient> client;
  SessionController session;
  testing::Notices notices;
  std::unique_ptr<PosController> controller;
};

TEST(CheckoutLanTest, TwoPcsSellingOneProductAtOnceLoseNoDecrement) {
  testing::qtApp();
  testing::LoopbackServer server;
  const Item soap{.id = generateId(), .storeId = "5f0000000000000000000001", .name = "Soap",
                  .price = 3, .stock = kStock, .trackStock = true, .isActive = true};
  server.box("items")->put(soap.id, soap.toJson());
  int conflicts = 0;
  Pc first(server, &conflicts);
  Pc second(server, &conflicts);
  const std::unique_ptr<LanClient> third = server.client();
  std::map<std::string, int> heard;  // change events by box
  QObject::connect(third.get(), &LanClient::eventReceived, [&heard](const LanEvent& e) { ++heard[e.box]; });
  third->connect();
  ASSERT_TRUE(testing::runLoopUntil([&] { return third->status() == LanConnectionStatus::connected; }));

  constexpr int kRounds = 40;
  int64_t sold = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    const int a = 1 + round % 3;
    const int b = 1 + (round / 3) % 2;
    QCoro::Task<std::optional<Sale>> saleA = first.sell(soap, a);
    QCoro::Task<std::optional<Sale>> saleB = second.sell(soap, b);
    ASSERT_TRUE(awaitTask(std::move(saleA)).has_value());
    ASSERT_TRUE(awaitTask(std::move(saleB)).has_value());
    sold += a + b;
  }
  const Item stored = Item::fromJson(server.box("items")->get(soap.id)->asMap());
  EXPECT_EQ(stored.stock, kStock - sold);
  EXPECT_EQ(server.box("sales")->length(), 2u * kRounds);
  int64_t moved = 0;
  for (const vorn::Value& v : server.box("inventory")->values()) moved += Inventory::fromJson(v.asMap()).quantity;
  EXPECT_EQ(moved, sold);
  EXPECT_EQ(server.box("inventory")->length(), 2u * kRounds);
  EXPECT_GT(conflicts, 0) << "the two PCs never raced";
  ASSERT_TRUE(testing::runLoopUntil([&] { return heard["inventory"] == 2 * kRounds; }));
  EXPECT_EQ(heard["sales"], 2 * kRounds);
  EXPECT_EQ(heard["items"], 2 * kRounds);
  EXPECT_TRUE(first.notices.shown.empty());
  EXPECT_TRUE(second.notices.shown.empty());
}

}  // namespace
}  // namespace sorvanta
