// The inventory page's controller on real boxes: what it lists and counts,
// the search, and stock adjustments, which start from the stock stored
// when they are saved.
#include "inventory/inventory_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "inventory/inventory_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using namespace std::chrono;

class InventoryControllerTest : public testing::InventoryTest {
 protected:
  std::vector<std::string> listedNames() const {
    std::vector<std::string> names;
    for (const Item& item : controller_->items()) names.push_back(item.name);
    return names;
  }
};

TEST_F(InventoryControllerTest, ListsTheTrackedAmongTheNewestHundred) {
  // 5 tracked products older than the newest 100, then 100 of which 30 track.
  for (int i = 0; i < 5; ++i) saveProduct(("Old " + std::to_string(i)).c_str(), 9);
  for (int i = 0; i < 100; ++i) {
    clock_.advance(seconds(1));
    saveProduct(("New " + std::to_string(i)).c_str(), i % 10, /*tracked=*/i % 10 < 3);
  }
  InventoryController& inventory = start();
  ASSERT_EQ(inventory.count(), 30);
  EXPECT_EQ(inventory.items().front().name, "New 92");  // newest first
  EXPECT_EQ(inventory.items().back().name, "New 0");
  // Stocks 0, 1, 2 ten times each.
  EXPECT_EQ(inventory.outOfStockCount(), 10);
  EXPECT_EQ(inventory.lowStockCount(), 20);
  EXPECT_EQ(inventory.inStockCount(), 0);
  EXPECT_EQ(inventory.rows()->count(), 30);
}

TEST_F(InventoryControllerTest, RowsAndCardsFollowTheStock) {
  saveProduct("Zero", 0);
  saveProduct("One", 1);
  saveProduct("Four", 4);
  saveProduct("Five", 5);
  saveProduct("Minus", -2);
  saveProduct("Flour", 1500, true, UnitDisplay::kg);
  InventoryController& inventory = start();
  QAbstractItemModelTester tester(inventory.rows(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(inventory.outOfStockCount(), 1);
  EXPECT_EQ(inventory.lowStockCount(), 2);
  EXPECT_EQ(inventory.inStockCount(), 2);
  struct Row {
    const char* name;
    const char* stockText;
    const char* statusKey;
  } const expected[] = {{"Flour", "1.5 kg", "inventory.in_stock"},
                        {"Minus", "-2", "inventory.low_stock"},
                        {"Five", "5", "inventory.in_stock"},
                        {"Four", "4", "inventory.low_stock"},
                        {"One", "1", "inventory.low_stock"},
                        {"Zero", "0", "inventory.out_of_stock"}};
  ASSERT_EQ(inventory.rows()->count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(inventory.rows()->value(i, "name").toString(), expected[i].name);
    EXPECT_EQ(inventory.rows()->value(i, "stockText").toString(), expected[i].stockText) << i;
    EXPECT_EQ(inventory.rows()->value(i, "statusKey").toString(), expected[i].statusKey) << i;
  }
}

TEST_F(InventoryControllerTest, TheSearchListsOnlyTrackedMatchesAfterItsWait) {
  saveProduct("Rice white", 10);
  saveProduct("Rice brown", 10, /*tracked=*/false);
  saveProduct("Beans", 10);
  InventoryController& inventory = start();
  ASSERT_EQ(inventory.count(), 2);

  inventory.setSearchQuery(QStringLiteral("RICE"));
  EXPECT_EQ(inventory.count(), 2) << "nothing before the wait";
  search_->fire();
  waitLoaded();
  EXPECT_EQ(listedNames(), std::vector<std::string>{"Rice white"});

  inventory.setSearchQuery(QString());
  search_->fire();
  waitLoaded();
  EXPECT_EQ(inventory.count(), 2);
}

// A slow search (a LAN round trip) that ends after a newer load does not
// replace the newer list.
TEST_F(InventoryControllerTest, ALoadOvertakenByANewerOneChangesNothing) {
  saveProduct("Rice", 10);
  saveProduct("Beans", 10);
  QTimer slow;
  slow.setSingleShot(true);
  InventoryRecords records = dataInventoryRecords();
  records.searchItems = [&slow](std::string text) -> QCoro::Task<std::vector<Item>> {
    slow.start(std::chrono::hours(1));
    co_await slow;  // until the test lets it end
    co_return co_await ItemRepository::search(std::move(text));
  };
  InventoryController& inventory = start(records);
  inventory.setSearchQuery(QStringLiteral("rice"));
  search_->fire();  // the search waits on the network
  ASSERT_TRUE(inventory.loading());
  inventory.setSearchQuery(QString());
  search_->fire();  // the newest hundred, at once
  ASSERT_TRUE(QTest::qWaitFor([&] { return inventory.count() == 2; }, 5000));
  slow.start(0);
  waitLoaded();
  EXPECT_EQ(inventory.count(), 2) << "the overtaken search is dropped";
}

// The dialog converted the typed amount with the unit it showed; a product
// re-saved in another unit meanwhile is not adjusted with it.
TEST_F(InventoryControllerTest, AnAdjustmentRefusesAProductWhoseUnitChanged) {
  const Item flour = saveProduct("Flour", 2000, true, UnitDisplay::kg);
  InventoryController& inventory = start();
  inventory.openAdjust(0);
  StockAdjustForm* form = inventory.adjustForm();
  form->quantity()->setText(QStringLiteral("1,5"));
  ASSERT_EQ(form->parseQuantity(), 1500);
  Item eachNow = stored(flour.id);  // re-saved on another PC, sold by the item
  eachNow.soldBy = SoldBy::each;
  eachNow.unitDisplay = std::nullopt;
  awaitTask(ItemRepository::save(eachNow));

  EXPECT_FALSE(awaitTask(form->submit()));
  EXPECT_EQ(shown_, std::vector<QString>{said("inventory.unit_changed")});
  EXPECT_EQ(stored(flour.id).stock, 2000) << "not 2000 + 1500 pieces";
  EXPECT_TRUE(movementsOf(flour.id).empty());

  // Opened again on the product as it is now, the amount is whole items.
  shown_.clear();
  inventory.reload();
  waitLoaded();
  inventory.openAdjust(0);
  form->quantity()->setText(QStringLiteral("3"));
  EXPECT_TRUE(awaitTask(form->submit()));
  EXPECT_EQ(stored(flour.id).stock, 2003);
  EXPECT_EQ(shown_, std::vector<QString>{said("inventory.adjusted.success")});
}

TEST_F(InventoryControllerTest, AnAdjustmentKeepsASaleMadeSinceThePageLoaded) {
  const Item rice = saveProduct("Rice", 10);
  InventoryController& inventory = start();
  const Item loaded = inventory.items().front();
  sell(rice.id, 3);  // at the counter, while the page shows 10

  clock_.advance(minutes(5));
  EXPECT_TRUE(awaitTask(inventory.adjustStock(loaded, std::nullopt, 4, InventoryReason::purchase,
                                              InventoryType::stockIn)));
  EXPECT_EQ(stored(rice.id).stock, 11);  // 10 - 3 + 4, not 10 + 4
  EXPECT_EQ(inventory.items().front().stock, 11) << "the list reloads";
  EXPECT_EQ(shown_, std::vector<QString>{said("inventory.adjusted.success")});
  const std::vector<Inventory> movements = movementsOf(rice.id);
  ASSERT_EQ(movements.size(), 2u);
  EXPECT_EQ(movements[0].type, InventoryType::stockIn);
  EXPECT_EQ(movements[1].reason, InventoryReason::sale);
}

// A sale stored between the adjustment's read and its write: the write is
// refused, the product read again, and the sale's decrement kept.
TEST_F(InventoryControllerTest, ASaleBetweenTheReadAndTheWriteIsReadAgain) {
  const Item rice = saveProduct("Rice", 10);
  InventoryRecords records = dataInventoryRecords();
  int writes = 0;
  int salesFirst = 1;  // how many writes a sale comes before
  records.write = [&](std::vector<RecordWrite> batch) -> QCoro::Task<void> {
    ++writes;
    if (salesFirst-- > 0) sell(rice.id, 3);
    const InventoryRecords data = dataInventoryRecords();
    co_await data.write(std::move(batch));
  };
  InventoryController& inventory = start(records);
  const Item loaded = inventory.items().front();
  ASSERT_TRUE(awaitTask(inventory.adjustStock(loaded, std::nullopt, 4, InventoryReason::purchase,
                                              InventoryType::stockIn)));
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(stored(rice.id).stock, 11);  // 10 - 3 + 4
  EXPECT_EQ(movementsOf(rice.id).size(), 2u);

  // A product that changes before every write: refused after the bounded
  // attempts, with nothing of the adjustment stored.
  writes = 0;
  salesFirst = kMaxAdjustAttempts;
  EXPECT_FALSE(awaitTask(inventory.adjustStock(loaded, std::nullopt, 4, InventoryReason::purchase,
                                               InventoryType::stockIn)));
  EXPECT_EQ(writes, kMaxAdjustAttempts);
  EXPECT_EQ(stored(rice.id).stock, 11 - 3 * kMaxAdjustAttempts);
  const std::vector<Inventory> movements = movementsOf(rice.id);
  EXPECT_EQ(std::count_if(movements.begin(), movements.end(),
                          [](const Inventory& m) { return m.reason == InventoryReason::purchase; }),
            1);
  EXPECT_EQ(shown_.back(), said("common.error_occurred"));
}

TEST_F(InventoryControllerTest, TheStoredMovementAndProduct) {
  const Item rice = saveProduct("Rice", 3);
  InventoryController& inventory = start();
  const Instant at = clock_.now() + minutes(1);
  clock_.set(at);
  // A stock out beyond the stock: the stock stops at 0, the movement keeps 5.
  ASSERT_TRUE(awaitTask(inventory.adjustStock(inventory.items().front(), QStringLiteral("   "), 5,
                                              InventoryReason::purchase,
                                              InventoryType::stockOut)));
  const Item after = stored(rice.id);
  Item expected = rice.copyWith(0, at);
  EXPECT_EQ(after, expected);
  const std::vector<Inventory> movements = movementsOf(rice.id);
  ASSERT_EQ(movements.size(), 1u);
  const Inventory& m = movements[0];
  EXPECT_EQ(m.quantity, 5);
  EXPECT_EQ(m.type, InventoryType::stockOut);
  EXPECT_EQ(m.reason, InventoryReason::purchase);
  EXPECT_EQ(m.notes, std::nullopt) << "blank notes are none";
  EXPECT_EQ(m.reference, std::nullopt);
  EXPECT_EQ(m.storeId, kStoreId);
  EXPECT_EQ(m.userId, session_.currentUser()->id);
  EXPECT_EQ(m.userName, "Marta");
  EXPECT_EQ(m.itemName, "Rice");
  EXPECT_EQ(m.createdAt, at);
  EXPECT_FALSE(m.synced);

  clock_.advance(minutes(1));
  ASSERT_TRUE(awaitTask(inventory.adjustStock(inventory.items().front(),
                                              QStringLiteral("  counted twice "), 7,
                                              InventoryReason::other, InventoryType::adjustment)));
  EXPECT_EQ(stored(rice.id).stock, 7);
  EXPECT_EQ(movementsOf(rice.id).front().notes, "counted twice");
}

TEST_F(InventoryControllerTest, FailuresAreReportedAndWriteNothingMore) {
  const Item rice = saveProduct("Rice", 10);
  InventoryRecords records = dataInventoryRecords();
  bool failWrite = false;
  records.write = [&failWrite](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
    if (failWrite) throw std::runtime_error("disk full");
    const InventoryRecords data = dataInventoryRecords();
    co_await data.write(std::move(writes));
  };
  InventoryController& inventory = start(records);
  const Item loaded = inventory.items().front();
  const auto adjust = [&] {
    return awaitTask(inventory.adjustStock(loaded, std::nullopt, 4, InventoryReason::purchase,
                                           InventoryType::stockIn));
  };

  failWrite = true;
  EXPECT_FALSE(adjust());
  failWrite = false;
  session_.setCurrentUser(std::nullopt);
  EXPECT_FALSE(adjust());
  signIn({"inventory.adjust"});
  awaitTask(ItemRepository::remove(rice.id));  // deleted on another PC
  EXPECT_FALSE(adjust());

  EXPECT_EQ(shown_, std::vector<QString>(3, said("common.error_occurred")));
  EXPECT_TRUE(movementsOf(rice.id).empty());
}

TEST_F(InventoryControllerTest, TheAdjustDialogOpensOnlyForTheKeysHolder) {
  saveProduct("Rice", 10);
  InventoryController& inventory = start();
  QSignalSpy adjust(&inventory, &InventoryController::adjustRequested);
  QSignalSpy history(&inventory, &InventoryController::movementsRequested);

  signIn({"inventory.view"});
  EXPECT_FALSE(inventory.allowed(QStringLiteral("inventory.adjust")));
  inventory.openAdjust(0);
  EXPECT_EQ(adjust.count(), 0);
  EXPECT_FALSE(inventory.adjustForm()->isOpen());
  inventory.openMovements(0);
  EXPECT_EQ(history.count(), 1);
  EXPECT_TRUE(inventory.movements()->isOpen());

  signIn({"inventory.view", "inventory.adjust"});
  inventory.openAdjust(0);
  EXPECT_EQ(adjust.count(), 1);
  EXPECT_EQ(inventory.adjustForm()->productName(), "Rice");
  inventory.openAdjust(5);  // no such row
  EXPECT_EQ(adjust.count(), 1);
}

// A write that waits until the test lets it go.
struct HeldWrites {
  QTimer gate;
  int started = 0;
  QCoro::Task<void> write(std::vector<RecordWrite> writes) {
    ++started;
    gate.setSingleShot(true);
    gate.start(std::chrono::hours(1));
    co_await gate;  // until release()
    const InventoryRecords data = dataInventoryRecords();
    co_await data.write(std::move(writes));
  }
  void release() { gate.start(0); }
};

TEST_F(InventoryControllerTest, ASecondSaveWhileSavingStoresOneMovement) {
  const Item rice = saveProduct("Rice", 10);
  HeldWrites held;
  InventoryRecords records = dataInventoryRecords();
  records.write = [&held](std::vector<RecordWrite> writes) { return held.write(std::move(writes)); };
  InventoryController& inventory = start(records);
  inventory.openAdjust(0);
  StockAdjustForm* form = inventory.adjustForm();
  form->quantity()->setText(QStringLiteral("4"));

  form->requestSubmit();
  ASSERT_TRUE(QTest::qWaitFor([&] { return held.started == 1; }, 5000));
  EXPECT_TRUE(form->saving());
  form->requestSubmit();  // the second press
  held.release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isOpen(); }, 5000));
  QTest::qWait(20);
  EXPECT_EQ(held.started, 1);
  EXPECT_EQ(movementsOf(rice.id).size(), 1u);
  EXPECT_EQ(stored(rice.id).stock, 14);
}

TEST_F(InventoryControllerTest, AnInvalidQuantityKeepsTheDialogAndWritesNothing) {
  const Item rice = saveProduct("Rice", 10);
  InventoryController& inventory = start();
  inventory.openAdjust(0);
  StockAdjustForm* form = inventory.adjustForm();
  for (const char* typed : {"", "0"}) {
    form->quantity()->setText(QString::fromLatin1(typed));
    EXPECT_FALSE(awaitTask(form->submit())) << typed;
    EXPECT_TRUE(form->isOpen());
  }
  EXPECT_EQ(form->quantity()->error(), "Must be > 0");
  EXPECT_TRUE(movementsOf(rice.id).empty());
  EXPECT_TRUE(shown_.empty());
}

}  // namespace
}  // namespace sorvanta
