// The counter's controller over records held in memory: the catalogue it
// shows, scans, the totals it publishes and the guards of checkout.
#include "pos/pos_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

#include <QCoroSignal>
#include <cstdio>
#include <stdexcept>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "pos/cart_model.h"
#include "pos/pos_test_support.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

// A release the test pulls: a record operation waiting on it stays
// suspended until then.
class SaleGate : public QObject {
  Q_OBJECT
 signals:
  void opened();
};

// The records of a small shop, in memory.
struct MemoryShop {
  std::vector<Item> items;  // key order
  std::vector<Category> categories;
  std::vector<Sale> sales;
  std::vector<std::string> asked;  // "latest:100", "search:text"
  bool failReads = false;
  SaleGate* saleGate = nullptr;  // set: saving a sale waits for it

  PosRecords records() {
    PosRecords r;
    r.latestItems = [this](int64_t n) -> QCoro::Task<std::vector<Item>> {
      asked.push_back("latest:" + std::to_string(n));
      if (failReads) throw std::runtime_error("read failed");
      co_return std::vector<Item>(items.rbegin(), items.rend());
    };
    r.searchItems = [this](std::string text) -> QCoro::Task<std::vector<Item>> {
      asked.push_back("search:" + text);
      if (failReads) throw std::runtime_error("read failed");
      std::vector<Item> out;
      for (const Item& i : items) {
        const std::string code = i.barcode.value_or("");
        if (i.name.find(text) != std::string::npos || code.find(text) != std::string::npos) {
          out.push_back(i);
        }
      }
      co_return out;
    };
    r.allCategories = [this]() -> QCoro::Task<std::vector<Category>> {
      if (failReads) throw std::runtime_error("read failed");
      co_return categories;
    };
    r.read = [this](std::string box, std::string key) -> QCoro::Task<std::optional<vorn::Map>> {
      for (const Item& i : items) {
        if (box == "items" && i.id == key) co_return i.toJson();
      }
      co_return std::nullopt;
    };
    // A checkout's batch: its sale (held at the gate when one is set) and
    // its lowered products; conditions are not checked here.
    r.write = [this](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      if (saleGate) co_await qCoro(saleGate, &SaleGate::opened);
      for (const RecordWrite& w : writes) {
        if (w.box == "sales") sales.push_back(Sale::fromJson(*w.value));
        for (Item& i : items) {
          if (w.box == "items" && i.id == w.key) i = Item::fromJson(*w.value);
        }
      }
    };
    r.saleNumberTaken = [](std::string, Instant, Instant) -> QCoro::Task<bool> { co_return false; };
    return r;
  }
};

Item shopItem(const char* id, const char* name, double price, bool active = true,
             bool favourite = false, const char* barcode = nullptr) {
  Item i{.id = id, .name = name, .price = price, .isActive = active, .isFavorite = favourite};
  if (barcode) i.barcode = barcode;
  return i;
}

class PosControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::fillSession(session_);
    shop_.items = {shopItem("01", "banana", 2), shopItem("02", "Apple", 3, true, true, "789001"),
                   shopItem("03", "Cherry", 9, false, false, "789002"),
                   shopItem("04", "Avocado", 5, true, false, "789002")};
    shop_.categories = {{.id = "c1", .name = "Fruit", .sortOrder = 1},
                        {.id = "c2", .name = "Drinks", .sortOrder = 0}};
  }

  std::unique_ptr<PosController> make(std::function<QCoro::Task<void>(Sale)> print = {}) {
    auto timer = std::make_unique<testing::ManualTimer>();
    timer_ = timer.get();
    PosServices services;
    services.session = &session_;
    services.records = withDataDefaults(shop_.records());
    services.notify = notices_.sink();
    services.searchTimer = std::move(timer);
    services.printReceipt = std::move(print);
    return std::make_unique<PosController>(std::move(services));
  }

  static std::string names(const std::vector<Item>& items) {
    std::string out;
    for (const Item& i : items) out += (out.empty() ? "" : "|") + i.name;
    return out;
  }

  SessionController session_;
  MemoryShop shop_;
  testing::Notices notices_;
  testing::ManualTimer* timer_ = nullptr;
};

TEST_F(PosControllerTest, StartLoadsTheNewestActiveProductsAndSortedCategories) {
  auto pos = make();
  pos->onStart();
  EXPECT_EQ(shop_.asked, (std::vector<std::string>{"latest:100"}));
  EXPECT_EQ(names(pos->products()), "Apple|Avocado|banana");
  ASSERT_EQ(pos->categories().size(), 2u);
  EXPECT_EQ(pos->categories()[0].name, "Drinks");
  EXPECT_FALSE(pos->isLoading());

  pos->setSelectedCategoryId(std::string("c1"));
  shop_.items[3].categoryId = "c1";
  awaitTask(pos->loadProducts());
  EXPECT_EQ(names(pos->products()), "Avocado");
}

TEST_F(PosControllerTest, SearchReloadsOnceAfterTheLastChange) {
  auto pos = make();
  pos->setSearchQuery("A");
  pos->setSearchQuery("Av");
  pos->setSearchQuery(" Av");
  EXPECT_TRUE(shop_.asked.empty());
  EXPECT_EQ(timer_->lastMs, 300);
  timer_->fire();
  // The text is used as typed, blanks included.
  EXPECT_EQ(shop_.asked, (std::vector<std::string>{"search: Av"}));
  pos->setSearchQuery("Av");
  timer_->fire();
  EXPECT_EQ(names(pos->products()), "Avocado");
  // Closing drops a pending reload.
  pos->setSearchQuery("x");
  EXPECT_TRUE(timer_->pending());
  pos->onStop();
  EXPECT_FALSE(timer_->pending());
}

TEST_F(PosControllerTest, FailedLoadsKeepTheLists) {
  auto pos = make();
  pos->onStart();
  shop_.failReads = true;
  awaitTask(pos->loadProducts());
  awaitTask(pos->loadCategories());
  EXPECT_EQ(pos->products().size(), 3u);
  EXPECT_EQ(pos->categories().size(), 2u);
  EXPECT_FALSE(pos->isLoading());
  EXPECT_TRUE(notices_.shown.empty());
}

TEST_F(PosControllerTest, BarcodeRingsUpOneMatchAndOffersSeveralToPick) {
  auto pos = make();
  ProductPickForm* pick = pos->dialogs()->pick();
  QAbstractItemModelTester tester(pick->rows(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy reset(pos.get(), &PosController::barcodeFieldReset);
  // "789002" matches an inactive and an active product: the active one.
  awaitTask(pos->submitBarcode("  789002 "));
  ASSERT_EQ(pos->cart().lines().size(), 1u);
  EXPECT_EQ(pos->cart().lines()[0].productId, "04");
  EXPECT_EQ(shop_.asked.back(), "search:789002");
  EXPECT_FALSE(pick->isOpen());
  // Two active matches ("A" is in Apple and Avocado): both are offered and
  // nothing is added until one is picked.
  awaitTask(pos->submitBarcode("A"));
  ASSERT_TRUE(pick->isOpen());
  EXPECT_TRUE(pos->dialogs()->anyOpen());
  EXPECT_EQ(pick->code(), "A");
  EXPECT_EQ(names(pick->rows()->items()), "Apple|Avocado");
  EXPECT_EQ(pos->cart().lines().size(), 1u);
  awaitTask(pos->submitBarcode("A"));  // the search box's Enter again
  ASSERT_TRUE(pick->isOpen());
  EXPECT_EQ(names(pick->rows()->items()), "Apple|Avocado");
  pick->pick(0);
  EXPECT_FALSE(pick->isOpen());
  ASSERT_EQ(pos->cart().lines().size(), 2u);
  EXPECT_EQ(pos->cart().lines()[1].productId, "02");
  // Closing the pick adds nothing.
  awaitTask(pos->submitBarcode("A"));
  ASSERT_TRUE(pick->isOpen());
  pick->closeForm();
  EXPECT_EQ(pick->rows()->count(), 0);
  EXPECT_EQ(pos->cart().lines().size(), 2u);
  EXPECT_TRUE(notices_.shown.empty());
  // No match at all, or only inactive ones: the info message.
  awaitTask(pos->submitBarcode("000"));
  awaitTask(pos->submitBarcode("Cherry"));
  EXPECT_EQ(notices_.shown,
            (std::vector<std::string>{"info:pos.barcode_not_found", "info:pos.barcode_not_found"}));
  EXPECT_EQ(reset.count(), 6);
  // A blank text does nothing at all.
  awaitTask(pos->submitBarcode("   "));
  EXPECT_EQ(reset.count(), 6);
  EXPECT_EQ(shop_.asked.size(), 6u);
}

TEST_F(PosControllerTest, TotalsFollowTheCartAndTheStore) {
  auto pos = make();
  QSignalSpy totals(pos.get(), &PosController::totalsChanged);
  pos->addProduct(shop_.items[1]);
  pos->addProduct(shop_.items[1]);
  EXPECT_EQ(totals.count(), 2);
  EXPECT_DOUBLE_EQ(pos->subtotal(), 6);
  EXPECT_DOUBLE_EQ(pos->taxTotal(), 0.96);
  EXPECT_DOUBLE_EQ(pos->total(), 6.96);
  EXPECT_DOUBLE_EQ(pos->property("balanceDue").toDouble(), 6.96);
  EXPECT_DOUBLE_EQ(pos->lineTax(2, 3), 0.96);

  pos->setManualDiscount(1);
  EXPECT_TRUE(pos->hasDiscount());
  EXPECT_DOUBLE_EQ(pos->total(), 5.96);
  pos->addPayment("cash", "Dinheiro", 5.96);
  EXPECT_DOUBLE_EQ(pos->paidAmount(), 5.96);
  EXPECT_DOUBLE_EQ(pos->balanceDue(), 0);

  // Prices that include tax: the tax is no longer added to the total.
  session_.setStore(testing::testStore(TaxType::inclusive));
  EXPECT_DOUBLE_EQ(pos->total(), 5);
  const int before = totals.count();
  pos->setLineQuantity(0, 2);  // same quantity: only the line's tax is recomputed, inclusive
  EXPECT_EQ(totals.count(), before + 1);
  EXPECT_DOUBLE_EQ(pos->taxTotal(), 6 * 16.0 / 116);
}

TEST_F(PosControllerTest, CartModelFollowsTheLines) {
  auto pos = make();
  CartModel* model = pos->cartModel();
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(pos->property("cart").value<CartModel*>(), model);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  pos->addProduct(shop_.items[0]);
  pos->addWeighedItem(Item{.id = "w",
                           .name = "Apples",
                           .price = 10,
                           .soldBy = SoldBy::fraction,
                           .unitDisplay = UnitDisplay::kg},
                      1.5);
  pos->addProduct(shop_.items[0]);
  pos->addCustomItem("Bag", 0.25);
  EXPECT_EQ(model->rowCount(), 3);
  EXPECT_EQ(inserted.count(), 3);
  EXPECT_EQ(changed.count(), 1);
  const QHash<int, QByteArray> roles = model->roleNames();
  const auto value = [&](int row, const char* role) {
    return model->data(model->index(row), roles.key(role));
  };
  EXPECT_EQ(value(0, "quantity").toLongLong(), 2);
  EXPECT_EQ(value(1, "itemName").toString(), "Apples (1.5 kg)");
  EXPECT_DOUBLE_EQ(value(1, "fractionQty").toDouble(), 1.5);
  EXPECT_TRUE(value(0, "fractionQty").isNull());
  EXPECT_EQ(value(2, "productId").toString(), "");
  EXPECT_DOUBLE_EQ(value(2, "price").toDouble(), 0.25);
  pos->setLineQuantity(1, 0);
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(model->property("count").toInt(), 2);
  pos->clearCart();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(removed.count(), 2);  // the cleared lines leave in one removal, not a reset
}

TEST_F(PosControllerTest, CheckoutNeedsLinesAndTheBalancePaid) {
  auto pos = make();
  EXPECT_FALSE(awaitTask(pos->completeSale(0, 0)).has_value());  // empty cart
  pos->addCustomItem("Bag", 10);                                 // 11.60 with tax
  pos->addPayment("cash", "Dinheiro", 11.58);
  EXPECT_FALSE(awaitTask(pos->completeSale(11.58, 0)).has_value());  // 0.02 due
  EXPECT_TRUE(shop_.sales.empty());
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_FALSE(pos->isProcessing());

  pos->clearPayments();
  pos->addPayment("cash", "Dinheiro", 11.595);  // 0.005 due passes
  const std::optional<Sale> sale = awaitTask(pos->completeSale(20, 8.405));
  ASSERT_TRUE(sale.has_value());
  EXPECT_EQ(shop_.sales.size(), 1u);
  EXPECT_DOUBLE_EQ(sale->change, 8.41);
  ASSERT_TRUE(pos->lastSale().has_value());
  EXPECT_EQ(pos->lastSale()->id, sale->id);
  EXPECT_TRUE(pos->hasLastSale());

  // The completed cart stays until cleared; completing it again gives the
  // same sale and stores nothing.
  EXPECT_EQ(awaitTask(pos->completeSale(20, 8.405))->id, sale->id);
  EXPECT_EQ(shop_.sales.size(), 1u);

  pos->clearCart();
  EXPECT_FALSE(pos->hasLastSale());
  EXPECT_DOUBLE_EQ(pos->total(), 0);
  pos->addCustomItem("Bag", 10);
  pos->addPayment("card", "Visa", 11.6);
  const std::optional<Sale> next = awaitTask(pos->completeSale(11.6, 0));
  ASSERT_TRUE(next.has_value());
  EXPECT_NE(next->id, sale->id);
  EXPECT_EQ(shop_.sales.size(), 2u);
}

TEST_F(PosControllerTest, ASecondPressWhileCheckoutWaitsDoesNothing) {
  SaleGate gate;
  shop_.saleGate = &gate;
  auto pos = make();
  pos->addCustomItem("Bag", 10);
  pos->addPayment("cash", "Dinheiro", 11.6);
  QSignalSpy processing(pos.get(), &PosController::isProcessingChanged);

  std::optional<Sale> first;
  bool firstDone = false;
  const auto press = [&]() -> QCoro::Task<void> {
    first = co_await pos->completeSale(11.6, 0);
    firstDone = true;
  };
  auto running = press();
  EXPECT_TRUE(pos->isProcessing());
  EXPECT_FALSE(firstDone);
  EXPECT_FALSE(awaitTask(pos->completeSale(11.6, 0)).has_value());
  emit gate.opened();
  for (int i = 0; i < 100 && !firstDone; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(firstDone);
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(pos->isProcessing());
  EXPECT_EQ(processing.count(), 2);
  EXPECT_EQ(shop_.sales.size(), 1u);
}

TEST_F(PosControllerTest, MissingSessionPartsFailWithTheGenericMessage) {
  testing::fillSession(session_, /*withShift=*/true, /*withDevice=*/false);
  auto pos = make();
  pos->addCustomItem("Bag", 10);
  pos->addPayment("cash", "Dinheiro", 11.6);
  EXPECT_FALSE(awaitTask(pos->completeSale(11.6, 0)).has_value());
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
  EXPECT_TRUE(shop_.sales.empty());
  EXPECT_FALSE(pos->isProcessing());
  EXPECT_FALSE(pos->hasLastSale());
}

TEST_F(PosControllerTest, PrintingACompletedSalesReceipt) {
  SaleGate gate;
  std::vector<std::string> printed;
  auto pos = make([&](Sale sale) -> QCoro::Task<void> {
    printed.push_back(sale.id);
    co_await qCoro(&gate, &SaleGate::opened);
  });
  pos->printLastSale();  // no sale completed yet
  EXPECT_TRUE(printed.empty());

  pos->addCustomItem("Bag", 10);
  pos->addPayment("cash", "Dinheiro", 11.6);
  const std::optional<Sale> sale = awaitTask(pos->completeSale(11.6, 0));
  ASSERT_TRUE(sale.has_value());
  pos->printLastSale();
  EXPECT_TRUE(pos->isPrinting());
  awaitTask(pos->printSaleReceipt(*sale));  // while one prints: nothing
  EXPECT_EQ(printed, std::vector<std::string>{sale->id});
  emit gate.opened();
  for (int i = 0; i < 100 && pos->isPrinting(); ++i) QCoreApplication::processEvents();
  EXPECT_FALSE(pos->isPrinting());
  EXPECT_TRUE(notices_.shown.empty());

  // A failure the printer throws is told plainly; without a printer there
  // is no default printer to print on.
  auto failing = make([](Sale) -> QCoro::Task<void> {
    throw std::runtime_error("no store");
    co_return;
  });
  awaitTask(failing->printSaleReceipt(*sale));
  EXPECT_FALSE(failing->isPrinting());
  awaitTask(make()->printSaleReceipt(*sale));
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred",
                                                      "error:receipt.no_default_printer"}));
}

// The page's side: what a tap on a card does, the grid's rows with the
// quantity of each product's cart line, the header's count and the rows'
// labels.
TEST_F(PosControllerTest, TapsFollowStockAndHowTheProductIsSold) {
  Item tracked0 = shopItem("11", "Milk", 5);
  tracked0.trackStock = true;
  tracked0.stock = 0;
  Item untracked0 = shopItem("12", "Water", 2);
  untracked0.trackStock = false;
  untracked0.stock = 0;
  Item apples = shopItem("13", "Apples", 4);
  apples.soldBy = SoldBy::fraction;
  apples.unitDisplay = UnitDisplay::kg;
  Item rope = shopItem("14", "Rope", 2.5);
  rope.soldBy = SoldBy::fraction;  // no unit: weighed in kg
  shop_.items = {tracked0, untracked0, apples, rope};
  auto pos = make();
  ProductListModel* grid = pos->productModel();
  QAbstractItemModelTester tester(grid, QAbstractItemModelTester::FailureReportingMode::Fatal);
  awaitTask(pos->loadProducts());
  ASSERT_EQ(names(pos->products()), "Apples|Milk|Rope|Water");
  const QHash<int, QByteArray> roles = grid->roleNames();
  const auto value = [&](int row, const char* role) {
    return grid->data(grid->index(row), roles.key(role));
  };
  EXPECT_TRUE(value(1, "outOfStock").toBool());
  EXPECT_FALSE(value(3, "outOfStock").toBool());
  EXPECT_EQ(value(2, "unitSuffix").toString(), "kg");

  pos->tapProduct(1);  // Milk: tracked, none left
  pos->tapProduct(7);  // no such card
  EXPECT_TRUE(pos->cart().empty());
  pos->tapProduct(3);  // Water: untracked
  pos->tapProduct(3);
  ASSERT_EQ(pos->cart().lines().size(), 1u);
  EXPECT_EQ(value(3, "cartQuantity").toInt(), 2);

  QuantityForm& quantity = *pos->dialogs()->quantity();
  pos->tapProduct(0);  // Apples: sold by fraction
  ASSERT_TRUE(quantity.isOpen());
  EXPECT_EQ(quantity.productName(), "Apples");
  EXPECT_EQ(quantity.unitSuffix(), "kg");
  for (const char* key : {"1", ".", "5"}) quantity.pressKey(key);
  EXPECT_EQ(quantity.previewText(), "1.5 kg × R$4.00/kg = R$6.00");
  quantity.requestConfirm();
  EXPECT_FALSE(quantity.isOpen());
  ASSERT_EQ(pos->cart().lines().size(), 2u);
  EXPECT_EQ(pos->cart().lines()[1].itemName, "Apples (1.5 kg)");
  EXPECT_EQ(value(0, "cartQuantity").toInt(), 1) << "a weighed line's badge shows 1";
  EXPECT_EQ(pos->cartCount(), 3);

  pos->tapProduct(0);  // weighed again, then cancelled: nothing changes
  quantity.pressKey("2");
  quantity.closeForm();
  EXPECT_EQ(pos->cart().lines().size(), 2u);

  // A scan of a product sold by fraction asks for its amount as a tap does
  // (never a line of one base unit at the price per kg), even out of stock.
  Item weighed = apples;
  weighed.trackStock = true;
  weighed.stock = 0;
  shop_.items[2] = weighed;
  awaitTask(pos->submitBarcode("Apples"));
  ASSERT_TRUE(quantity.isOpen());
  EXPECT_EQ(quantity.productName(), "Apples");
  EXPECT_EQ(pos->cart().lines().size(), 2u);
  quantity.pressKey("2");
  quantity.requestConfirm();
  ASSERT_EQ(pos->cart().lines().size(), 2u);
  EXPECT_EQ(pos->cart().lines()[1].itemName, "Apples (2 kg)");
  EXPECT_EQ(pos->cart().lines()[1].fractionQty, 2.0);
  EXPECT_EQ(pos->cart().lines()[1].price, 8.0);

  // A scan adds the out-of-stock product; its badge follows.
  awaitTask(pos->submitBarcode("Milk"));
  EXPECT_EQ(value(1, "cartQuantity").toInt(), 1);
  pos->setLineQuantity(0, 3);
  EXPECT_EQ(pos->cartCount(), 5) << "2 + 3 counted as quantities, not lines";
  EXPECT_EQ(value(3, "cartQuantity").toInt(), 3);
  pos->clearCart();
  for (int row = 0; row < grid->rowCount(); ++row) EXPECT_EQ(value(row, "cartQuantity").toInt(), 0);
}

// A search with more matches than a page: the grid's first page at once,
// the others as it scrolls, in the counter's order, each product once.
TEST_F(PosControllerTest, TheGridMakesItsRowsAPageAtATime) {
  shop_.items.clear();
  for (int i = 0; i < 95; ++i) {
    char id[8], name[16];
    std::snprintf(id, sizeof id, "%03d", i);
    std::snprintf(name, sizeof name, "Item %02d", 94 - i);
    shop_.items.push_back(shopItem(id, name, 1, true, i == 50));
  }
  auto pos = make();
  // (A QAbstractItemModelTester would fetch every page itself.)
  ProductListModel* grid = pos->productModel();
  pos->setSearchQuery("Item");
  awaitTask(pos->loadProducts());
  ASSERT_EQ(grid->rowCount(), 40);
  EXPECT_EQ(pos->products()[0].name, "Item 44") << "the favourite first";
  EXPECT_EQ(pos->products()[1].name, "Item 00");
  EXPECT_TRUE(grid->canFetchMore({}));
  grid->fetchMore({});
  EXPECT_EQ(grid->rowCount(), 80);
  grid->fetchMore({});
  EXPECT_EQ(grid->rowCount(), 95);
  EXPECT_FALSE(grid->canFetchMore({}));
  EXPECT_EQ(pos->products()[94].name, "Item 94");
  // A new search starts from its first page again.
  pos->setSearchQuery("Item 1");
  awaitTask(pos->loadProducts());
  EXPECT_EQ(names(pos->products()), "Item 10|Item 11|Item 12|Item 13|Item 14|Item 15|Item 16|Item 17|Item 18|Item 19");
  EXPECT_FALSE(grid->canFetchMore({}));
}

TEST_F(PosControllerTest, CategoryChipsFilterAndTheRowsLabelTheDiscountAndTax) {
  shop_.items[0].categoryId = "c1";
  shop_.items[1].categoryId = "c2";
  auto pos = make();
  CategoryListModel* chips = pos->categoryModel();
  QAbstractItemModelTester tester(chips, QAbstractItemModelTester::FailureReportingMode::Fatal);
  awaitTask(pos->loadCategories());
  ASSERT_EQ(chips->rowCount(), 2);
  EXPECT_EQ(chips->data(chips->index(0), chips->roleNames().key("name")).toString(), "Drinks");
  pos->selectCategory("c1");
  QCoreApplication::processEvents();
  EXPECT_EQ(names(pos->products()), "banana");
  pos->selectCategory("");
  QCoreApplication::processEvents();
  EXPECT_EQ(names(pos->products()), "Apple|Avocado|banana");

  struct Case {
    Discount preset;
    const char* label;
  } cases[] = {
      {{.id = "d1", .name = "Promo", .value = 12.5, .type = DiscountType::percentage},
       "Promo (12.5%)"},
      {{.id = "d2", .name = "Promo", .value = 10, .type = DiscountType::percentage},
       "Promo (10.0%)"},
      {{.id = "d3", .name = "Promo", .value = 5, .type = DiscountType::fixed}, "Promo (R$5.00)"},
  };
  for (const Case& c : cases) {
    pos->setDiscountPreset(c.preset);
    EXPECT_EQ(pos->discountPresetLabel(), c.label);
  }
  pos->setManualDiscount(3);
  EXPECT_EQ(pos->discountPresetLabel(), "") << "a typed amount: the row says \"pos.discount\"";

  Store store = testing::testStore();
  store.taxName = "ICMS";
  session_.setStore(store);
  EXPECT_EQ(pos->taxName(), "ICMS");
  store.taxName = "";
  session_.setStore(store);
  EXPECT_EQ(pos->taxName(), "");
}

}  // namespace
}  // namespace sorvanta

#include "pos_controller_test.moc"
