// The dashboard's figures on real boxes: today's paid total while the
// recent sales show any status, the low-stock products among the newest
// 1000, a failed read that keeps what it did not reach, and the card and
// panel layout rules.
#include "reports/dashboard_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/core/session_controller.h"
#include "report_fixture.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::localAt;

class DashboardTest : public testing::ReportFixture {
 protected:
  std::unique_ptr<DashboardController> make(ReportRecords records = dataReportRecords()) {
    auto c = std::make_unique<DashboardController>(&session_, std::move(records),
                                                   [this] { return nowInstant(); });
    salesTester_ = std::make_unique<QAbstractItemModelTester>(
        c->recentSales(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    stockTester_ = std::make_unique<QAbstractItemModelTester>(
        c->lowStockItems(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    return c;
  }

  SessionController session_;
  std::unique_ptr<QAbstractItemModelTester> salesTester_, stockTester_;
};

TEST_F(DashboardTest, TodaysSalesAreWhatTheyKeptAndRefundsReadAsRefunds) {
  saveSale(localAt(2026, 12, 15, 23, 59, 59, 999999), 1000);  // yesterday
  saveSale(localAt(2026, 12, 16, 0, 0), 1, {}, {}, SaleStatus::paid, "A");
  saveSale(localAt(2026, 12, 16, 8), 2, {}, {}, SaleStatus::paid, "B");
  saveSale(localAt(2026, 12, 16, 9), 4, {}, {}, SaleStatus::paid, "C");
  const Sale d = saveSale(localAt(2026, 12, 16, 10), 8, {}, {}, SaleStatus::partialRefunded, "D");
  saveSale(localAt(2026, 12, 16, 11), 16, {}, {}, SaleStatus::refunded, "E");  // given back whole
  saveRefund(localAt(2026, 12, 16, 12), d, 3, {});  // 3 of D's 8 given back
  saveSale(localAt(2026, 12, 16, 23, 59, 59, 999999), 32, {}, {}, SaleStatus::paid, "F");
  saveSale(localAt(2026, 12, 17, 0, 0), 2000);  // tomorrow
  auto c = make();
  c->onStart();
  EXPECT_EQ(c->todaySales(), 0.0) << "its start loads nothing";
  awaitTask(c->loadDashboard());
  EXPECT_EQ(c->todaySales(), 1 + 2 + 4 + (8 - 3) + 0 + 32);
  ASSERT_EQ(c->recentSales()->count(), 5);
  for (int i = 0; i < 5; ++i) {
    const char* numbers[] = {"F", "", "E", "D", "C"};
    if (numbers[i][0]) {
      EXPECT_EQ(c->recentSales()->value(i, "saleNumber").toString(), numbers[i]);
    }
    EXPECT_EQ(c->recentSales()->value(i, "isRefund").toBool(), i == 1);
  }
  // The refund record: its amount, and the number of the sale it gives back.
  EXPECT_EQ(c->recentSales()->value(1, "total").toDouble(), 3);
  EXPECT_EQ(c->recentSales()->value(1, "refundOf").toString(), "D");
  EXPECT_EQ(c->recentSales()->value(2, "total").toDouble(), 16);
  EXPECT_EQ(c->recentSales()->value(0, "userName").toString(), "Bruna");
}

TEST_F(DashboardTest, LowStockIsCountedAmongTheNewestThousandProducts) {
  saveProduct("Too old to see", 9, 0);  // older than the newest 1000
  std::vector<Item> fillers;
  for (int i = 0; i < 993; ++i) {
    fillers.push_back(Item{.id = RecordId::create().toHexString(),
                           .storeId = kStoreId,
                           .name = "Filler " + std::to_string(i),
                           .stock = i == 0 ? 0 : 50,  // the oldest filler is out of sight too
                           .trackStock = true,
                           .createdAt = nowInstant()});
  }
  awaitTask(ItemRepository::saveAll(fillers));
  saveProduct("Untracked", 1, 0, /*tracked=*/false);
  saveProduct("Zero", 1, 0);
  saveProduct("Five", 1, 5);
  saveProduct("Four", 1, 4);
  saveProduct("Minus", 1, -2);
  saveProduct("Three", 1, 3);
  saveProduct("One", 1, 1);
  saveProduct("Two", 1, 2);
  auto c = make();
  awaitTask(c->loadDashboard());
  EXPECT_EQ(c->productCount(), 1002);
  EXPECT_EQ(c->lowStockCount(), 6);
  ASSERT_EQ(c->lowStockItems()->count(), 5);
  const char* names[] = {"Two", "One", "Three", "Minus", "Four"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(c->lowStockItems()->value(i, "name").toString(), names[i]);
    EXPECT_EQ(c->lowStockItems()->value(i, "badgeColor").toString(), "#FF9800");
  }
  EXPECT_EQ(c->lowStockItems()->value(3, "stock").toLongLong(), -2);
}

TEST_F(DashboardTest, AFailedReadKeepsWhatItDidNotReach) {
  saveSale(localAt(2026, 12, 16, 9), 7);
  saveProduct("Zero", 1, 0);
  ReportRecords records = dataReportRecords();
  bool failCount = false;
  bool slow = false;
  records.visitSales = [&](Instant from, Instant to, std::function<void(const SaleView&)> take,
                           std::function<void()> restart) -> QCoro::Task<> {
    if (slow) {
      QTimer wait;
      wait.setSingleShot(true);
      wait.start(10);
      co_await wait;
    }
    co_await SaleRepository::visitBetween(from, to, std::move(take), std::move(restart));
  };
  records.productCount = [&]() -> QCoro::Task<int64_t> {
    if (failCount) throw std::runtime_error("box unreadable");
    co_return co_await ItemRepository::count();
  };
  auto c = make(records);
  QSignalSpy loading(c.get(), &DashboardController::loadingChanged);
  awaitTask(c->loadDashboard());
  EXPECT_EQ(loading.count(), 2);
  EXPECT_EQ(c->lowStockItems()->value(0, "badgeColor").toString(), "#F44336");

  saveSale(localAt(2026, 12, 16, 10), 3);
  saveProduct("One", 1, 1);
  failCount = true;
  awaitTask(c->loadDashboard());
  EXPECT_EQ(c->todaySales(), 10) << "read before the failure";
  EXPECT_EQ(c->productCount(), 1);
  EXPECT_EQ(c->lowStockCount(), 1) << "not reached: kept";
  EXPECT_FALSE(c->loading());

  // A load that ends after the main layout closed changes nothing.
  failCount = false;
  slow = true;
  saveSale(localAt(2026, 12, 16, 11), 100);
  auto running = c->loadDashboard();
  c->onStop();
  awaitTask(std::move(running));
  EXPECT_EQ(c->todaySales(), 10);
}

TEST(DashboardLayoutTest, CardsAreHeldBetween160And300AndPanelsStackAt700) {
  const std::pair<double, double> widths[] = {
      {1000, 238}, {1400, 300}, {2000, 300}, {500, 160}, {688, 160}, {1248, 300}, {800, 188}};
  for (const auto& [available, card] : widths) {
    EXPECT_EQ(DashboardController::cardWidth(available), card) << available;
  }
  EXPECT_FALSE(DashboardController::panelsSideBySide(700));
  EXPECT_TRUE(DashboardController::panelsSideBySide(701));
  EXPECT_FALSE(DashboardController::panelsSideBySide(320));
}

TEST_F(DashboardTest, QuickActionsFollowTheUsersKeys) {
  auto c = make();
  EXPECT_FALSE(c->allowed("sales.create")) << "nobody signed in";
  session_.setCurrentUser(User{.id = "5f00000000000000000000aa",
                               .storeId = kStoreId,
                               .name = "Marta",
                               .pincode = std::string(64, '0'),
                               .role = UserRole::manager,
                               .permissions = {"sales.create"}});
  EXPECT_TRUE(c->allowed("sales.create"));
  EXPECT_FALSE(c->allowed("items.create"));
}

}  // namespace
}  // namespace sorvanta
