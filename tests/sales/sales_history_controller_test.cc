// The sales history's controller over records in memory: which sales a
// load asks for, the rows and their pages, the dates in the interface
// language, the details' texts, and the partial refund dialog's state.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "app/core/app_settings_controller.h"
#include "app/core/ui_text.h"
#include "data/temp_data_folder.h"
#include "pos/pos_test_support.h"
#include "sales/sale_texts.h"
#include "sales/sales_history_controller.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

Sale saleNo(int n, SaleStatus status = SaleStatus::paid) {
  char id[25];
  std::snprintf(id, sizeof id, "5f%022d", n);
  return Sale{.id = id, .saleNumber = "260307-" + std::to_string(n), .userId = "u",
              .userName = "Bruna", .status = status,
              .createdAt = Instant(std::chrono::seconds(1'700'000'000 + n))};
}

// Sales 1..n; history() answers from them as the store would and records
// every call.
struct FakeSales {
  std::vector<Sale> sales;
  std::vector<Sale> refunds;
  struct Call {
    HistoryQuery query;
    int64_t offset;
    int64_t limit;
  };
  std::vector<Call> calls;
  bool failLoads = false;

  SalesRecords records() {
    SalesRecords r;
    r.history = [this](HistoryQuery q, int64_t offset, int64_t limit) -> QCoro::Task<std::vector<Sale>> {
      calls.push_back({q, offset, limit});
      if (failLoads) throw std::runtime_error("offline");
      std::vector<Sale> out;
      for (auto it = sales.rbegin(); it != sales.rend(); ++it) out.push_back(*it);
      const size_t from = std::min(out.size(), static_cast<size_t>(offset));
      const size_t to = std::min(out.size(), from + static_cast<size_t>(limit));
      co_return std::vector<Sale>(out.begin() + from, out.begin() + to);
    };
    r.refundsOf = [this](std::string) -> QCoro::Task<std::vector<Sale>> { co_return refunds; };
    r.count = [this]() -> QCoro::Task<int64_t> { co_return static_cast<int64_t>(sales.size()); };
    return r;
  }
};

class SalesHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ensureApplication();
    testing::fillSession(session_);
    for (int i = 1; i <= 130; ++i) fake_.sales.push_back(saleNo(i));
  }

  std::unique_ptr<SalesHistoryController> make() {
    PageFeedback feedback;
    feedback.notify = notices_.sink();
    feedback.confirm = [](QString, QString, QString) -> QCoro::Task<std::optional<bool>> {
      co_return true;
    };
    auto timer = std::make_unique<testing::ManualTimer>();
    timer_ = timer.get();
    auto c = std::make_unique<SalesHistoryController>(&session_, fake_.records(), feedback,
                                                      SalesServices{}, std::move(timer));
    tester_ = std::make_unique<QAbstractItemModelTester>(
        c->salesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    return c;
  }

  void setRole(UserRole role) {
    User user = *session_.currentUser();
    user.role = role;
    session_.setCurrentUser(user);
  }

  SessionController session_;
  FakeSales fake_;
  testing::Notices notices_;
  testing::ManualTimer* timer_ = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(SalesHistoryTest, TheListsSourceFollowsSearchFilterAndRole) {
  struct Case {
    const char* name;
    UserRole role;
    const char* text;
    int status;  // -1: all
    HistoryQuery expected;
    bool whole;
  };
  const std::string me = session_.currentUser()->id;
  const Case cases[] = {
      {"manager, nothing: the newest 100", UserRole::manager, "", -1, {}, true},
      {"cashier, nothing: his newest 100", UserRole::cashier, "", -1, {.userId = me}, true},
      {"status filter: every sale of it", UserRole::manager, "", 2,
       {.status = SaleStatus::partialRefunded}, false},
      {"search ignores the status filter", UserRole::manager, "2", 1, {.text = "2", .status = SaleStatus::refunded}, false},
      {"a lone space searches", UserRole::admin, " ", -1, {.text = " "}, false},
      {"cashier search: his own", UserRole::cashier, "ana", -1, {.text = "ana", .userId = me}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRole(c.role);
    auto controller = make();
    controller->setSearchQuery(QString::fromLatin1(c.text));
    controller->setStatusFilter(c.status);
    fake_.calls.clear();
    awaitTask(controller->loadSales());
    ASSERT_FALSE(fake_.calls.empty());
    EXPECT_EQ(fake_.calls.back().query, c.expected);
    EXPECT_EQ(isNewestHundred(controller->query()), c.whole);
    EXPECT_EQ(fake_.calls.back().offset, 0);
  }
}

TEST_F(SalesHistoryTest, SearchesAreReadAPageAtATimeAndTheNewest100AtOnce) {
  auto controller = make();
  controller->setStatusFilter(0);
  awaitTask(controller->loadSales());
  SaleHistoryModel* model = controller->salesModel();
  EXPECT_EQ(model->count(), SaleHistoryModel::kPage);
  EXPECT_EQ(controller->countText(), QStringLiteral("50+"));
  EXPECT_EQ(model->value(0, "saleNumber").toString(), QStringLiteral("260307-130")) << "newest first";
  EXPECT_TRUE(model->canFetchMore({}));
  awaitTask(model->fetchNext());
  awaitTask(model->fetchNext());
  EXPECT_EQ(model->count(), 130);
  EXPECT_FALSE(model->canFetchMore({}));
  EXPECT_EQ(controller->countText(), QStringLiteral("130"));

  controller->setStatusFilter(-1);
  awaitTask(controller->loadSales());
  EXPECT_FALSE(model->canFetchMore({}));
  EXPECT_EQ(fake_.calls.back().offset, 0);

  // A failed load keeps the rows and says nothing.
  const int before = model->count();
  fake_.failLoads = true;
  awaitTask(controller->loadSales());
  EXPECT_EQ(model->count(), before);
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_FALSE(controller->isLoading());
}

TEST_F(SalesHistoryTest, TheSearchReloadsOnceTypingStops) {
  auto controller = make();
  controller->setSearchQuery("2");
  controller->setSearchQuery("26");
  EXPECT_TRUE(fake_.calls.empty());
  EXPECT_EQ(timer_->lastMs, 300);
  timer_->fire();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fake_.calls.empty(); }, 2000));
  EXPECT_EQ(fake_.calls.size(), 1u);
  EXPECT_EQ(fake_.calls.back().query.text, "26");
}

TEST_F(SalesHistoryTest, RowsCarryTheStatusAndItsLabel) {
  fake_.sales = {saleNo(1, SaleStatus::paid), saleNo(2, SaleStatus::refunded),
                 saleNo(3, SaleStatus::partialRefunded)};
  auto controller = make();
  awaitTask(controller->loadSales());
  SaleHistoryModel* model = controller->salesModel();
  ASSERT_EQ(model->count(), 3);
  EXPECT_EQ(model->value(0, "statusKey").toString(), QStringLiteral("sale.status_partial_refund"));
  EXPECT_EQ(model->value(0, "status").toInt(), 2);
  EXPECT_EQ(model->value(1, "statusKey").toString(), QStringLiteral("sale.status_refunded"));
  EXPECT_EQ(model->value(2, "statusKey").toString(), QStringLiteral("sale.status_paid"));
  EXPECT_FALSE(model->value(1, "isRefund").toBool()) << "refunded in full: still a sale";
}

TEST_F(SalesHistoryTest, ARefundRecordReadsAsTheRefundOfItsSale) {
  Sale record = saleNo(2, SaleStatus::refunded);
  record.originalSaleNumber = "260307-1";
  record.total = 3.15;
  fake_.sales = {saleNo(1, SaleStatus::partialRefunded), record};
  auto controller = make();
  awaitTask(controller->loadSales());
  SaleHistoryModel* model = controller->salesModel();
  ASSERT_EQ(model->count(), 2);
  EXPECT_TRUE(model->value(0, "isRefund").toBool());
  EXPECT_EQ(model->value(0, "refundOf").toString(), QStringLiteral("260307-1"));
  EXPECT_EQ(model->value(0, "total").toDouble(), 3.15);
  EXPECT_FALSE(model->value(1, "isRefund").toBool());
  EXPECT_EQ(model->value(1, "refundOf").toString(), QString());

  // Its details name the sale too, and read its status with the label.
  ASSERT_TRUE(controller->openDetails(0));
  EXPECT_EQ(controller->details()->refundOf(), QStringLiteral("260307-1"));
  EXPECT_EQ(controller->details()->statusKey(), QStringLiteral("sale.status_refunded"));
}

TEST_F(SalesHistoryTest, DatesFollowTheInterfaceLanguageAtOnce) {
  AppSettingsController settings([] { return false; });
  settings.setLocale(QStringLiteral("pt"));
  fake_.sales = {saleNo(1), saleNo(2)};
  auto controller = make();
  awaitTask(controller->loadSales());
  SaleHistoryModel* model = controller->salesModel();
  ASSERT_EQ(model->count(), 2);
  const QString portuguese = model->value(1, "dateText").toString();
  ASSERT_EQ(portuguese, saleDateText(saleNo(1).createdAt));

  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  settings.setLocale(QStringLiteral("en"));
  const QString english = saleDateText(saleNo(1).createdAt);
  ASSERT_NE(english, portuguese);
  EXPECT_EQ(model->value(1, "dateText").toString(), english);
  EXPECT_EQ(model->count(), 2);
  EXPECT_GE(changed.count(), 1) << "the view hears of the new texts";
  ASSERT_TRUE(controller->openDetails(1));
  EXPECT_EQ(controller->details()->dateText(), english);
}

TEST_F(SalesHistoryTest, DetailsShowLinesPaymentsAndCash) {
  Sale sale = saleNo(1);
  sale.items = {SaleItem{.id = "a", .productId = "p", .itemName = "Bread", .price = 2.5, .quantity = 3}};
  sale.payments = {{.type = "cash", .name = "Cash", .amount = 7.5}};
  sale.total = 7.5;
  sale.amountReceived = 7.5;
  Sale refund = saleNo(2, SaleStatus::refunded);
  refund.originalSaleNumber = sale.saleNumber;
  fake_.sales = {sale, refund};
  auto controller = make();
  awaitTask(controller->loadSales());

  ASSERT_TRUE(controller->openDetails(1));
  SaleDetails* d = controller->details();
  EXPECT_EQ(d->statusName(), QStringLiteral("PAID"));
  EXPECT_EQ(d->lines()->value(0, "quantityText").toString(), QStringLiteral("3 x R$2.50"));
  EXPECT_EQ(d->lines()->value(0, "amountText").toString(), QStringLiteral("R$7.50"));
  EXPECT_EQ(d->payments()->count(), 1);
  EXPECT_EQ(d->receivedText(), QStringLiteral("R$7.50"));
  EXPECT_EQ(d->changeText(), QString()) << "paid exactly: no change row";
  EXPECT_EQ(d->customerName(), QString());

  ASSERT_TRUE(controller->openDetails(0));
  d = controller->details();
  EXPECT_EQ(d->statusName(), QStringLiteral("REFUNDED"));
  EXPECT_EQ(d->saleNumber(), QStringLiteral("260307-2"));
  EXPECT_EQ(d->payments()->count(), 0);
  EXPECT_EQ(d->receivedText(), QString());
  EXPECT_FALSE(controller->openDetails(5));
}

// Below the lines come the cart discount and the tax, so that the lines
// and those rows add up to the total.
TEST_F(SalesHistoryTest, DetailsShowTheCartDiscountAndTheTax) {
  struct Case {
    const char* name;
    double subtotal, discount, tax, total;
    std::vector<std::pair<QString, QString>> rows;  // label key, amount
  } const cases[] = {
      {"a 10 % discount", 41.3, 4.13, 0, 37.17, {{"pos.discount", "-R$4.13"}}},
      {"tax added", 100, 10, 9, 99, {{"pos.discount", "-R$10.00"}, {"pos.tax", "+R$9.00"}}},
      {"tax in the prices", 100, 0, 9.09, 100, {{"sale.tax_included", "R$9.09"}}},
      {"neither", 7.5, 0, 0, 7.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sale sale = saleNo(1);
    sale.subtotal = c.subtotal;
    sale.discountTotal = c.discount;
    sale.taxTotal = c.tax;
    sale.total = c.total;
    fake_.sales = {sale};
    auto controller = make();
    awaitTask(controller->loadSales());
    ASSERT_TRUE(controller->openDetails(0));
    RowListModel* rows = controller->details()->adjustments();
    ASSERT_EQ(rows->count(), int(c.rows.size()));
    for (int i = 0; i < rows->count(); ++i) {
      EXPECT_EQ(rows->value(i, "labelKey").toString(), c.rows[size_t(i)].first);
      EXPECT_EQ(rows->value(i, "amountText").toString(), c.rows[size_t(i)].second);
    }
  }
}

TEST_F(SalesHistoryTest, ThePartialRefundDialogClampsAndTotals) {
  Sale sale = saleNo(1);
  sale.items = {SaleItem{.id = "a", .productId = "p", .itemName = "Bread", .price = 2.5, .quantity = 3},
                SaleItem{.id = "b", .productId = "q", .itemName = "Salt", .price = 0, .quantity = 1},
                SaleItem{.id = "c", .productId = "r", .itemName = "Milk", .price = 4, .quantity = 1}};
  sale.subtotal = 11.5;
  sale.total = 11.5;
  fake_.sales = {sale};
  fake_.refunds = {Sale{.items = {SaleItem{.productId = "p", .itemName = "Bread", .price = 2.5, .quantity = 1},
                                  SaleItem{.productId = "r", .itemName = "Milk", .price = 4, .quantity = 1}},
                        .total = 6.5,
                        .status = SaleStatus::refunded}};
  auto controller = make();
  awaitTask(controller->loadSales());
  ASSERT_TRUE(controller->openPartialRefund(0));
  PartialRefundForm* form = controller->partialRefund();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isLoading(); }, 2000));
  EXPECT_EQ(form->refundable(), (std::vector<int64_t>{2, 1, 0}));
  EXPECT_FALSE(form->fullyRefunded());
  RowListModel* lines = form->lines();
  EXPECT_FALSE(lines->value(2, "selectable").toBool()) << "refunded already";

  // Nothing ticked: refused with its message.
  awaitTask(form->runConfirm());
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:" + uiText("sale.no_items_selected").toStdString()}));

  // Only a line of price 0: it can go back, for nothing.
  EXPECT_FALSE(form->hasSelection());
  form->setSelected(1, true);
  EXPECT_TRUE(form->hasSelection());
  EXPECT_DOUBLE_EQ(form->refundTotal(), 0);
  EXPECT_EQ(form->refundTotalText(), QStringLiteral("R$0.00"));
  EXPECT_EQ(form->shareText(), QString());
  form->setSelected(1, false);

  form->setSelected(0, true);
  EXPECT_EQ(lines->value(0, "quantity").toInt(), 1);
  EXPECT_FALSE(lines->value(0, "canDecrease").toBool());
  form->increase(0);
  form->increase(0);  // stops at the 2 left
  EXPECT_EQ(lines->value(0, "quantity").toInt(), 2);
  EXPECT_FALSE(lines->value(0, "canIncrease").toBool());
  EXPECT_DOUBLE_EQ(form->refundTotal(), 5.0);
  EXPECT_EQ(lines->value(0, "detailText").toString(), QStringLiteral("2 x R$2.50 = R$5.00"));
  form->setSelected(2, true);  // cannot be ticked
  EXPECT_DOUBLE_EQ(form->refundTotal(), 5.0);
}

// The dialog shows what will be handed back, and why it is less than the
// line when the sale had a cart discount.
TEST_F(SalesHistoryTest, TheRefundShowsTheAmountHandedBackAndTheDiscountShare) {
  Sale sale = saleNo(1);
  sale.items = {
      SaleItem{.id = "a", .productId = "p", .itemName = "Soap", .price = 3.5, .quantity = 2},
      SaleItem{.id = "b", .productId = "q", .itemName = "Wine", .price = 34.3, .quantity = 1}};
  sale.subtotal = 41.3;
  sale.discountTotal = 4.13;
  sale.total = 37.17;
  fake_.sales = {sale};
  auto controller = make();
  awaitTask(controller->loadSales());
  ASSERT_TRUE(controller->openPartialRefund(0));
  PartialRefundForm* form = controller->partialRefund();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isLoading(); }, 2000));
  form->setSelected(0, true);
  EXPECT_DOUBLE_EQ(form->refundTotal(), 3.5);
  EXPECT_EQ(form->refundTotalText(), QStringLiteral("R$3.15"));
  EXPECT_EQ(form->shareText(),
            uiTextWith(QStringLiteral("sale.refund_share_discount"),
                       {{QStringLiteral("items"), QStringLiteral("R$3.50")},
                        {QStringLiteral("amount"), QStringLiteral("R$3.15")}}));
  // Everything left goes back whole: what remains of the total.
  form->increase(0);
  form->setSelected(1, true);
  EXPECT_EQ(form->refundTotalText(), QStringLiteral("R$37.17"));
}

TEST_F(SalesHistoryTest, EveryLineCoveredShowsFullyRefunded) {
  Sale sale = saleNo(1);
  sale.items = {SaleItem{.id = "a", .productId = "p", .itemName = "Bread", .price = 2.5, .quantity = 2}};
  fake_.sales = {sale};
  fake_.refunds = {Sale{.items = {SaleItem{.productId = "p", .itemName = "Bread", .price = 2.5, .quantity = 2}},
                        .status = SaleStatus::refunded}};
  auto controller = make();
  awaitTask(controller->loadSales());
  ASSERT_TRUE(controller->openPartialRefund(0));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->partialRefund()->isLoading(); }, 2000));
  EXPECT_TRUE(controller->partialRefund()->fullyRefunded());
}

}  // namespace
}  // namespace sorvanta
