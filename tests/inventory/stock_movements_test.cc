// The movement history of a product on real boxes: every movement, newest
// first, the type filter, the rows' signs and the product's unit, and a
// failed load.
#include "inventory/stock_movements.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <chrono>
#include <stdexcept>

#include "app/core/app_settings_controller.h"
#include "inventory/inventory_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using namespace std::chrono;

class StockMovementsTest : public testing::InventoryTest {
 protected:
  void adjust(const Item& product, InventoryType type, int64_t quantity,
              std::optional<QString> notes = std::nullopt) {
    clock_.advance(minutes(1));
    ASSERT_TRUE(awaitTask(
        controller_->adjustStock(product, notes, quantity, InventoryReason::other, type)));
  }
  std::vector<QString> column(const QByteArray& role) {
    std::vector<QString> values;
    MovementListModel* rows = controller_->movements()->rows();
    for (int i = 0; i < rows->count(); ++i) values.push_back(rows->value(i, role).toString());
    return values;
  }
  StockMovements& openHistory() {
    StockMovements& history = *controller_->movements();
    controller_->openMovements(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !history.loading(); }, 5000));
    return history;
  }
};

TEST_F(StockMovementsTest, EveryMovementNewestFirstAndTheFilters) {
  const Item flour = saveProduct("Flour", 1500, true, UnitDisplay::kg);
  saveProduct("Other", 10);
  start();
  adjust(flour, InventoryType::adjustment, 1200);
  adjust(flour, InventoryType::stockIn, 500, QStringLiteral("Supplier A"));
  clock_.advance(minutes(1));
  sell(flour.id, 3);
  adjust(flour, InventoryType::stockOut, 250);

  const auto flourRow = [&] {
    for (int i = 0; i < controller_->count(); ++i) {
      if (controller_->items()[size_t(i)].id == flour.id) return i;
    }
    return -1;
  };
  StockMovements& history = *controller_->movements();
  QAbstractItemModelTester tester(history.rows(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  controller_->openMovements(flourRow());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !history.loading(); }, 5000));
  EXPECT_EQ(history.productName(), "Flour");
  EXPECT_EQ(history.stockText(), "1.447 kg") << "in the product's unit, as the page shows it";

  struct Filter {
    int type;
    std::vector<QString> quantities;
  } const filters[] = {
      {-1, {"-0.25 kg", "-0.003 kg", "+0.5 kg", "=1.2 kg"}},
      {static_cast<int>(InventoryType::stockOut), {"-0.25 kg", "-0.003 kg"}},  // a sale among them
      {static_cast<int>(InventoryType::stockIn), {"+0.5 kg"}},
      {static_cast<int>(InventoryType::adjustment), {"=1.2 kg"}},
      {-1, {"-0.25 kg", "-0.003 kg", "+0.5 kg", "=1.2 kg"}},
  };
  for (const Filter& f : filters) {
    history.setFilter(f.type);
    EXPECT_EQ(history.filter(), f.type);
    EXPECT_EQ(column("quantityText"), f.quantities) << f.type;
  }
  EXPECT_EQ(column("notes"), (std::vector<QString>{"", "", "Supplier A", ""}));
  EXPECT_EQ(column("reasonLabel")[1], said("inventory.reason_sale"));
  EXPECT_EQ(column("userName")[1], "Bruna");
  EXPECT_EQ(column("userName")[0], "Marta");
  EXPECT_EQ(history.all().size(), 4u);
}

TEST_F(StockMovementsTest, AProductWithoutMovementsAndAFailedLoadShowNothing) {
  saveProduct("Rice", 10);
  InventoryRecords records = dataInventoryRecords();
  bool fail = false;
  records.movementsOf = [&fail](std::string id) -> QCoro::Task<std::vector<Inventory>> {
    if (fail) throw std::runtime_error("server down");
    const InventoryRecords data = dataInventoryRecords();
    co_return co_await data.movementsOf(std::move(id));
  };
  start(records);
  adjust(controller_->items().front(), InventoryType::stockIn, 5);
  fail = true;
  StockMovements& history = openHistory();
  EXPECT_EQ(history.rows()->count(), 0);
  for (int type : {0, 1, 2, -1}) {
    history.setFilter(type);
    EXPECT_EQ(history.rows()->count(), 0);
  }
  fail = false;
  history.closeForm();
  openHistory();
  EXPECT_EQ(history.rows()->count(), 1);
}

TEST_F(StockMovementsTest, AManyTimesSoldProductListsEveryMovement) {
  const Item bread = saveProduct("Bread", 1000);
  for (int i = 0; i < 150; ++i) {
    clock_.advance(seconds(30));
    sell(bread.id, 1);
  }
  start();
  StockMovements& history = openHistory();
  EXPECT_EQ(history.rows()->count(), 150);
  EXPECT_EQ(history.stockText(), "850");
  EXPECT_EQ(column("quantityText").front(), "-1") << "whole items keep the plain number";
}

TEST_F(StockMovementsTest, DatesFollowTheInterfaceLanguageAtOnce) {
  AppSettingsController settings([] { return false; });
  settings.setLocale(QStringLiteral("pt"));
  const Item rice = saveProduct("Rice", 10);
  start();
  adjust(rice, InventoryType::stockIn, 5);
  StockMovements& history = openHistory();
  ASSERT_EQ(history.rows()->count(), 1);
  const Instant at = history.shown().front().createdAt;
  ASSERT_EQ(column("dateText").front(), movementDateText(at, QStringLiteral("pt")));

  QSignalSpy changed(history.rows(), &QAbstractItemModel::dataChanged);
  settings.setLocale(QStringLiteral("en"));
  ASSERT_NE(movementDateText(at, QStringLiteral("en")), movementDateText(at, QStringLiteral("pt")));
  EXPECT_EQ(column("dateText").front(), movementDateText(at, QStringLiteral("en")));
  EXPECT_EQ(history.rows()->count(), 1);
  EXPECT_GE(changed.count(), 1) << "the view hears of the new texts";
}

TEST(MovementTexts, DatesInTheInterfaceLanguage) {
  const Instant at = Instant(sys_days(year(2026) / 3 / 7)) + hours(13) + minutes(5);
  // The local zone decides the hour; the pattern the rest.
  const QString en = movementDateText(at, QStringLiteral("en"));
  const QString pt = movementDateText(at, QStringLiteral("pt"));
  EXPECT_TRUE(en.startsWith(QStringLiteral("07 Mar 2026, "))) << en.toStdString();
  EXPECT_TRUE(pt.startsWith(QStringLiteral("07 mar"))) << pt.toStdString();
  EXPECT_TRUE(en.endsWith(QStringLiteral(":05"))) << en.toStdString();
}

}  // namespace
}  // namespace sorvanta
