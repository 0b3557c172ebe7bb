// Two client PCs adjusting one product at the same moment through a real
// LAN server on 127.0.0.1, round after round: every adjustment starts from
// the stock the other stored, so none is lost, and the race did happen
// (the server refused stale product writes).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/session_controller.h"
#include "app/qt_app.h"
#include "data/record_id.h"
#include "inventory/inventory_controller.h"
#include "lan/lan_loopback.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

constexpr int64_t kStock = 1000;

// A back-office PC: its LAN client, session and inventory controller.
struct Pc {
  Pc(const testing::LoopbackServer& server, int* conflicts) : client(server.client()) {
    session.setStore(Store{.id = "5f0000000000000000000001", .name = "Shop"});
    session.setCurrentUser(User{.id = generateId(), .storeId = "5f0000000000000000000001",
                                .name = "Marta", .pincode = std::string(64, '0'),
                                .role = UserRole::owner});
    InventoryRecords records;
    // The page's list is not what this test is about.
    records.latestItems = [](int64_t) -> QCoro::Task<std::vector<Item>> { co_return {}; };
    records.searchItems = [](std::string) -> QCoro::Task<std::vector<Item>> { co_return {}; };
    records.movementsOf = [](std::string) -> QCoro::Task<std::vector<Inventory>> { co_return {}; };
    records.read = [this](std::string box, std::string key) {
      return client->get(std::move(box), std::move(key));
    };
    records.write = [this, conflicts](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      try {
        co_await client->write(std::move(writes));
      } catch (const WriteConflict&) {
        ++*conflicts;
        throw;
      }
    };
    PageFeedback feedback;
    feedback.notify = [this](SnackType type, const QString&) { failed += type == SnackType::error; };
    controller = std::make_unique<InventoryController>(&session, std::move(records), feedback);
  }

  std::unique_ptr<LanClient> client;
  SessionController session;
  int failed = 0;
  std::unique_ptr<InventoryController> controller;
};

TEST(InventoryLanTest, TwoPcsAdjustingOneProductAtOnceLoseNothing) {
  testing::qtApp();
  testing::LoopbackServer server;
  const Item flour{.id = generateId(), .storeId = "5f0000000000000000000001", .name = "Flour",
                   .price = 3, .stock = kStock, .trackStock = true, .isActive = true};
  server.box("items")->put(flour.id, flour.toJson());
  int conflicts = 0;
  Pc first(server, &conflicts);
  Pc second(server, &conflicts);

  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Both start from the copy the page loaded long ago.
    QCoro::Task<bool> in = first.controller->adjustStock(flour, std::nullopt, 5,
                                                         InventoryReason::purchase,
                                                         InventoryType::stockIn);
    QCoro::Task<bool> out = second.controller->adjustStock(flour, std::nullopt, 2,
                                                           InventoryReason::damage,
                                                           InventoryType::stockOut);
    ASSERT_TRUE(awaitTask(std::move(in)));
    ASSERT_TRUE(awaitTask(std::move(out)));
  }
  const Item stored = Item::fromJson(server.box("items")->get(flour.id)->asMap());
  EXPECT_EQ(stored.stock, kStock + 3 * kRounds);
  EXPECT_EQ(server.box("inventory")->length(), 2u * kRounds);
  EXPECT_GT(conflicts, 0) << "the two PCs never raced";
  EXPECT_EQ(first.failed + second.failed, 0);
}

}  // namespace
}  // namespace sorvanta
