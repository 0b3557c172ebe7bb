// What the inventory tests share: real boxes in a temporary Documents
// folder, a session with a manager and the store, products saved as the
// catalogue saves them, a sale's stock taken off as checkout takes it, and
// the messages the controller reported.
#ifndef SORVANTA_TESTS_INVENTORY_INVENTORY_TEST_SUPPORT_H_
#define SORVANTA_TESTS_INVENTORY_INVENTORY_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QString>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/page_feedback.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "data/temp_data_folder.h"
#include "inventory/inventory_controller.h"

namespace sorvanta::testing {

// A debounce wait that passes only when the test fires it.
class ManualSearchTimer : public DebounceTimer {
 public:
  void restart(int, std::function<void()> fire) override { fire_ = std::move(fire); }
  void cancel() override { fire_ = nullptr; }
  bool pending() const override { return static_cast<bool>(fire_); }
  void fire() {
    auto f = std::move(fire_);
    fire_ = nullptr;
    if (f) f();
  }

 private:
  std::function<void()> fire_;
};

class InventoryTest : public TempDataFolder {
 protected:
  static constexpr const char* kStoreId = "5f0000000000000000000001";

  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    session_.setStore(Store{.id = kStoreId, .name = "Shop"});
    signIn({"inventory.view", "inventory.adjust"});
  }

  void signIn(std::vector<std::string> permissions) {
    session_.setCurrentUser(User{.id = "5f00000000000000000000aa",
                                 .storeId = kStoreId,
                                 .name = "Marta",
                                 .pincode = std::string(64, '0'),
                                 .role = UserRole::manager,
                                 .permissions = std::move(permissions)});
  }

  // A product saved now; `unit` makes it sold by fraction.
  Item saveProduct(const char* name, int64_t stock, bool tracked = true,
                   std::optional<UnitDisplay> unit = std::nullopt) {
    Item item{.id = generateId(),
              .storeId = kStoreId,
              .name = name,
              .sku = std::string("SKU-") + name,
              .price = 5,
              .cost = 2,
              .stock = stock,
              .trackStock = tracked,
              .soldBy = unit ? SoldBy::fraction : SoldBy::each,
              .unitDisplay = unit,
              .isActive = true,
              .createdAt = now()};
    awaitTask(ItemRepository::save(item));
    return item;
  }

  // What checkout stores for a sale of `quantity` of the product: the
  // product lowered from its stored stock, and a stock-out movement.
  void sell(const std::string& itemId, int64_t quantity) {
    Item item = *awaitTask(ItemRepository::getById(itemId));
    awaitTask(ItemRepository::save(item.copyWith(item.stock - quantity, now())));
    awaitTask(InventoryRepository::save(Inventory{.id = generateId(),
                                                  .storeId = kStoreId,
                                                  .itemId = item.id,
                                                  .itemName = item.name,
                                                  .quantity = quantity,
                                                  .type = InventoryType::stockOut,
                                                  .reason = InventoryReason::sale,
                                                  .reference = generateId(),
                                                  .userId = "5f00000000000000000000bb",
                                                  .userName = "Bruna",
                                                  .createdAt = now()}));
  }

  Item stored(const std::string& id) { return *awaitTask(ItemRepository::getById(id)); }
  std::vector<Inventory> movementsOf(const std::string& id) {
    return awaitTask(InventoryRepository::byItem(id));
  }

  // A controller over `records` (the data layer's by default), started.
  InventoryController& start(std::optional<InventoryRecords> records = std::nullopt) {
    auto timer = std::make_unique<ManualSearchTimer>();
    search_ = timer.get();
    PageFeedback feedback;
    feedback.notify = [this](SnackType, const QString& message) { shown_.push_back(message); };
    feedback.confirm = [](QString, QString, QString) -> QCoro::Task<std::optional<bool>> {
      co_return true;
    };
    controller_ = std::make_unique<InventoryController>(
        &session_, records ? std::move(*records) : dataInventoryRecords(), std::move(feedback),
        std::move(timer));
    controller_->onStart();
    waitLoaded();
    return *controller_;
  }

  void waitLoaded() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !controller_->loading(); }, 5000));
  }

  static QString said(const char* key) { return uiText(QString::fromLatin1(key)); }

  ManualClock clock_{Instant(std::chrono::sys_days(std::chrono::year(2026) / 3 / 7)) +
                     std::chrono::hours(13)};
  ScopedClock useClock_{clock_};
  SessionController session_;
  std::unique_ptr<InventoryController> controller_;
  ManualSearchTimer* search_ = nullptr;
  std::vector<QString> shown_;
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_INVENTORY_INVENTORY_TEST_SUPPORT_H_
