// The products controller over a box in memory: the newest or the matching
// products, the category names, the search wait, deletion and saving.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "app/qt_app.h"
#include "catalog/catalog_test_support.h"
#include "catalog/product_fakes.h"
#include "catalog/products_controller.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

QString uncategorizedName() {
  return QString::fromStdString(testing::text("category.uncategorized"));
}
using testing::product;

class ProductsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::fillCatalogSession(session_);
    for (int i = 1; i <= 120; ++i) {
      box_.items.push_back(product(QString::asprintf("p%03d", i).toStdString(),
                                   QString::asprintf("Produto %d", i).toStdString()));
    }
    Item& cola = box_.items[4];
    cola.name = "Coca-Cola Lata";
    cola.sku = "REF-350";
    cola.categoryId = "gone";
    Item& water = box_.items[9];
    water.name = "Água";
    water.barcode = "7891234567895";
    water.categoryId = "c1";
    Category drinks;
    drinks.id = "c1";
    drinks.name = "Bebidas";
    box_.categories = {drinks};
  }

  ProductsController& start() {
    auto timer = std::make_unique<testing::ManualTimer>();
    timer_ = timer.get();
    controller_ = std::make_unique<ProductsController>(
        &session_, box_.records(), testing::noPictures(), feedback_.page(),
        WorkbookOperations{}, std::move(timer));
    tester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller_->onStart();
    return *controller_;
  }

  std::vector<std::string> shownIds() const {
    std::vector<std::string> out;
    for (const Item& i : controller_->products()) out.push_back(i.id);
    return out;
  }

  SessionController session_;
  testing::ProductBox box_;
  testing::Feedback feedback_;
  testing::ManualTimer* timer_ = nullptr;
  std::unique_ptr<ProductsController> controller_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(ProductsTest, ListsTheNewestHundredOrEveryMatchInStoredOrder) {
  ProductsController& c = start();
  ASSERT_EQ(c.count(), 100);
  EXPECT_EQ(shownIds().front(), "p120");
  EXPECT_EQ(shownIds().back(), "p021");

  // Inside words, any case, name, SKU or barcode; every match, oldest first.
  const struct {
    const char* text;
    std::vector<std::string> ids;
  } cases[] = {
      {"cola", {"p005"}}, {"ref-3", {"p005"}}, {"45678", {"p010"}}, {"ÁGUA", {"p010"}},
      {"zzz", {}},
  };
  for (const auto& t : cases) {
    c.setSearchQuery(QString::fromUtf8(t.text));
    ASSERT_TRUE(timer_->pending());
    EXPECT_EQ(timer_->lastMs, 300);
    timer_->fire();
    EXPECT_EQ(shownIds(), t.ids) << t.text;
    EXPECT_EQ(c.count(), int(t.ids.size()));
  }
  c.setSearchQuery(QStringLiteral("produto 11"));
  timer_->fire();
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"p011", "p110", "p111", "p112", "p113", "p114",
                                                  "p115", "p116", "p117", "p118", "p119"}));
  c.setSearchQuery(QString());
  timer_->fire();
  EXPECT_EQ(c.count(), 100);
}

TEST_F(ProductsTest, QuickTypingSearchesOnceForTheLastText) {
  ProductsController& c = start();
  for (const char* text : {"c", "co", "col", "cola"}) c.setSearchQuery(QString::fromLatin1(text));
  timer_->fire();
  EXPECT_EQ(box_.searches, std::vector<std::string>{"cola"});
  EXPECT_FALSE(timer_->pending());
}

TEST_F(ProductsTest, CategoryColumnNamesLoadedCategoriesOnly) {
  ProductsController& c = start();
  EXPECT_EQ(c.categoryName(std::string("c1")), QStringLiteral("Bebidas"));
  EXPECT_EQ(c.categoryName(std::string("gone")), uncategorizedName());
  EXPECT_EQ(c.categoryName(std::nullopt), uncategorizedName());
  c.setSearchQuery(QStringLiteral("cola"));
  timer_->fire();
  EXPECT_EQ(c.rows()->value(0, "category").toString(), uncategorizedName());
  EXPECT_EQ(c.rows()->value(0, "price").toString(), QStringLiteral("R$5.00"));
  EXPECT_EQ(c.rows()->value(0, "barcode").toString(), QString());
  EXPECT_EQ(c.categoryChoices()->count(), 2);
  EXPECT_EQ(c.categoryChoices()->rowOf(QStringLiteral("c1")), 1);
  EXPECT_EQ(c.categoryChoices()->rowOf(QStringLiteral("gone")), -1);
}

TEST_F(ProductsTest, FailedLoadKeepsTheList) {
  ProductsController& c = start();
  box_.failLatest = true;
  awaitTask(c.load());
  EXPECT_EQ(c.count(), 100);
  EXPECT_FALSE(c.loading());
  EXPECT_TRUE(feedback_.shown.empty());
}

TEST_F(ProductsTest, DeleteAfterConfirmationRemovesThePictureFolderToo) {
  ProductsController& c = start();
  feedback_.answer = false;
  awaitTask(c.confirmDelete("p120"));
  EXPECT_EQ(box_.items.size(), 120u);
  EXPECT_TRUE(feedback_.shown.empty());

  feedback_.answer = true;
  box_.failRemove = true;
  awaitTask(c.confirmDelete("p120"));
  EXPECT_EQ(feedback_.shown.back(), testing::said("error", "product.deleted.error"));
  EXPECT_TRUE(box_.foldersRemoved.empty());

  box_.failRemove = false;
  awaitTask(c.confirmDelete("p120"));
  EXPECT_EQ(feedback_.shown.back(), testing::said("success", "product.deleted.success"));
  EXPECT_EQ(box_.foldersRemoved, std::vector<std::string>{"p120"});
  EXPECT_EQ(shownIds().front(), "p119");
}

TEST_F(ProductsTest, NewProductTakesTheOpeningStockAndAnEditKeepsTheStoredStock) {
  ProductsController& c = start();
  ProductValues v;
  v.name = "Queijo Minas";
  v.price = 42.9;
  v.stock = 2500;
  v.soldBy = SoldBy::fraction;
  v.unitDisplay = UnitDisplay::kg;
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
  const Item made = box_.saved.back();
  EXPECT_EQ(made.stock, 2500);
  EXPECT_EQ(made.storeId, "5f0000000000000000000001");
  EXPECT_EQ(feedback_.shown.back(), testing::said("success", "product.created.success"));
  EXPECT_EQ(shownIds().front(), made.id);

  // A sale elsewhere lowered the stock after the page loaded its copy.
  box_.items.back().stock = 1750;
  v.stock = 9999;
  v.soldBy = SoldBy::each;
  v.unitDisplay = UnitDisplay::kg;  // ignored: sold as whole items
  ASSERT_TRUE(awaitTask(c.saveProduct(made, v)));
  EXPECT_EQ(box_.saved.back().stock, 1750);
  EXPECT_EQ(box_.saved.back().unitDisplay, std::nullopt);
  EXPECT_EQ(box_.saved.back().createdAt, made.createdAt);
  EXPECT_EQ(feedback_.shown.back(), testing::said("success", "product.updated.success"));

  box_.failSave = true;
  EXPECT_FALSE(awaitTask(c.saveProduct(std::nullopt, v)));
  EXPECT_EQ(feedback_.shown.back(), testing::said("error", "common.error_occurred"));
}

}  // namespace
}  // namespace sorvanta
