// The product editor's form: what it shows for a product, what typing
// keeps, and how it reads its values for the save.
#include <gtest/gtest.h>

#include <QTest>

#include "app/core/ui_text.h"
#include "app/qt_app.h"
#include "catalog/catalog_test_support.h"
#include "catalog/product_fakes.h"
#include "catalog/products_controller.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

class ProductFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::fillCatalogSession(session_);
    controller_ = std::make_unique<ProductsController>(
        &session_, box_.records(), testing::noPictures(), feedback_.page());
    controller_->onStart();
  }
  ProductForm& openFor(std::optional<Item> item) {
    controller_->form()->openFor(std::move(item));
    return *controller_->form();
  }

  SessionController session_;
  testing::ProductBox box_;
  testing::Feedback feedback_;
  std::unique_ptr<ProductsController> controller_;
};

TEST_F(ProductFormTest, ShowsAStoredProductAsTheUserEditsIt) {
  Item item = testing::product("5f00000000000000000000e1", "Presunto", 12.5);
  item.cost = 7;
  item.stock = 2505;
  item.soldBy = SoldBy::fraction;
  item.unitDisplay = UnitDisplay::meter;
  ProductForm& form = openFor(item);
  EXPECT_EQ(form.price()->text(), QStringLiteral("12.50"));
  EXPECT_EQ(form.cost()->text(), QStringLiteral("7.00"));
  EXPECT_EQ(form.stock()->text(), QStringLiteral("25.05"));
  EXPECT_FALSE(form.showsStock());  // an edit never sets the stock

  // Sold as whole items with 5 in stock, switched to kilograms: the same 5
  // base units, shown as 0.005 kg the next time it opens.
  item.soldBy = SoldBy::each;
  item.unitDisplay = std::nullopt;
  item.stock = 5;
  ProductForm& whole = openFor(item);
  EXPECT_EQ(whole.stock()->text(), QStringLiteral("5"));
  whole.setSoldBy(int(SoldBy::fraction));
  whole.name()->setText(QStringLiteral("Presunto"));
  ASSERT_TRUE(awaitTask(whole.submit()));
  ASSERT_FALSE(box_.saved.empty());
  // The fake box had no copy: the form's own stock stays.
  EXPECT_EQ(box_.saved.back().stock, 5);
  EXPECT_EQ(box_.saved.back().unitDisplay, UnitDisplay::kg);
  EXPECT_EQ(openFor(box_.saved.back()).stock()->text(), QStringLiteral("0.005"));
}

TEST_F(ProductFormTest, ReadsTypedAmountsInBaseUnits) {
  const struct {
    SoldBy soldBy;
    UnitDisplay unit;
    const char* typed;
    const char* kept;
    int64_t stored;
  } cases[] = {
      {SoldBy::fraction, UnitDisplay::kg, "2.5", "2.5", 2500},
      {SoldBy::fraction, UnitDisplay::meter, "2.5", "2.5", 250},
      {SoldBy::fraction, UnitDisplay::kg, "1.2345", "1.2345", 1235},
      {SoldBy::fraction, UnitDisplay::unit, "1.6", "1.6", 2},
      {SoldBy::fraction, UnitDisplay::kg, "0,75", "0.75", 750},  // a comma is the point too
      {SoldBy::fraction, UnitDisplay::kg, "1,5.2.", "1.52", 1520},
      // At most 15 characters, as the stock adjustment keeps: every one fits.
      {SoldBy::fraction, UnitDisplay::kg, "12345678901234567890", "123456789012345",
       123456789012345000},
      {SoldBy::fraction, UnitDisplay::liter, ".", ".", 0},
      {SoldBy::each, UnitDisplay::kg, "12", "12", 12},
      {SoldBy::each, UnitDisplay::kg, "2.5", "25", 25},
      {SoldBy::each, UnitDisplay::kg, "-3a", "3", 3},
      {SoldBy::each, UnitDisplay::kg, "12345678901234567890", "123456789012345", 123456789012345},
  };
  for (const auto& c : cases) {
    ProductForm& form = openFor(std::nullopt);
    form.setSoldBy(int(c.soldBy));
    form.setUnit(int(c.unit));
    form.stock()->setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(form.stock()->text(), QString::fromLatin1(c.kept)) << c.typed;
    const ProductValues v = form.values();
    EXPECT_EQ(v.stock, c.stored) << c.typed;
    EXPECT_EQ(v.unitDisplay.has_value(), c.soldBy == SoldBy::fraction) << c.typed;
  }
}

TEST_F(ProductFormTest, PriceMustReadAsANumberAndCostCountsAsZeroWhenItDoesNot) {
  const struct {
    const char* price;
    const char* message;
  } cases[] = {
      {"", "product.validation.price_required"},
      {"1.2.3", "product.validation.price_invalid"},
      {".", "product.validation.price_invalid"},
      {"-3.50", "product.validation.price_invalid"},  // not taken as 3.50
      {"1.234,50", "product.validation.price_invalid"},  // which separator was meant?
      {"R$ 4,50", ""},  // the comma is the decimal point: 4.50
      {"3.", ""},
  };
  for (const auto& c : cases) {
    ProductForm& form = openFor(std::nullopt);
    form.name()->setText(QStringLiteral(" Pão de Queijo "));
    form.price()->setText(QString::fromUtf8(c.price));
    form.validate();
    EXPECT_EQ(form.price()->error().toStdString(), *c.message ? testing::text(c.message) : "")
        << c.price;
  }
  ProductForm& form = openFor(std::nullopt);
  form.price()->setText(QStringLiteral("4,5"));
  EXPECT_EQ(form.price()->text(), QStringLiteral("4.5"));
  form.cost()->setText(QStringLiteral("1..2"));
  form.barcode()->setText(QStringLiteral("  "));
  form.sku()->setText(QStringLiteral(" PQ-1 "));
  form.name()->setText(QStringLiteral(" Pão de Queijo "));
  const ProductValues v = form.values();
  EXPECT_EQ(v.name, "Pão de Queijo");
  EXPECT_DOUBLE_EQ(v.price, 4.5);
  EXPECT_DOUBLE_EQ(v.cost, 0);
  EXPECT_EQ(v.barcode, std::nullopt);
  EXPECT_EQ(v.sku, std::optional<std::string>("PQ-1"));
  EXPECT_EQ(v.colorInt, std::nullopt);
}

TEST_F(ProductFormTest, StoredAmountsShowAsTheListRoundsThemAndStayUnlessEdited) {
  Item item = testing::product("5f00000000000000000000e2", "Queijo", 2.675);
  item.cost = 1.005;
  box_.items.push_back(item);
  ProductForm& form = openFor(item);
  // The list's money rule: the decimal text rounded half away from zero.
  EXPECT_EQ(form.price()->text(), QStringLiteral("2.68"));
  EXPECT_EQ(form.cost()->text(), QStringLiteral("1.01"));
  EXPECT_EQ(formatMoneyText(item.price, controller_->currency()), "R$2.68");

  form.name()->setText(QStringLiteral("Queijo Minas"));
  ASSERT_TRUE(awaitTask(form.submit()));
  ASSERT_FALSE(box_.saved.empty());
  EXPECT_EQ(box_.saved.back().name, "Queijo Minas");
  EXPECT_EQ(box_.saved.back().price, 2.675) << "a price left alone is kept as stored";
  EXPECT_EQ(box_.saved.back().cost, 1.005);

  ProductForm& again = openFor(box_.saved.back());
  again.price()->setText(QStringLiteral("2.7"));
  again.cost()->setText(QStringLiteral("1.0"));
  ASSERT_TRUE(awaitTask(again.submit()));
  EXPECT_EQ(box_.saved.back().price, 2.7);
  EXPECT_EQ(box_.saved.back().cost, 1.0);
}

TEST_F(ProductFormTest, ABarcodeOtherProductsCarryIsNamedAndSavingGoesOn) {
  Item rice = testing::product("5f00000000000000000000e3", "Arroz 1kg");
  rice.barcode = "7891000";
  Item riceToo = testing::product("5f00000000000000000000e4", "Arroz Tipo 1");
  riceToo.barcode = "7891000";
  Item beans = testing::product("5f00000000000000000000e5", "Feijão");
  beans.barcode = "7892000";
  box_.items = {rice, riceToo, beans};
  auto named = [](const char* names) {
    return uiTextWith(QStringLiteral("product.barcode_in_use"),
                      {{QStringLiteral("names"), QString::fromUtf8(names)}});
  };

  ProductForm& form = openFor(std::nullopt);
  form.barcode()->setText(QStringLiteral(" 7891000 "));
  awaitTask(form.checkBarcode());
  EXPECT_EQ(form.barcodeWarning(), named("Arroz 1kg, Arroz Tipo 1"));
  form.barcode()->setText(QStringLiteral("789"));  // only a part of the code
  awaitTask(form.checkBarcode());
  EXPECT_EQ(form.barcodeWarning(), QString());

  // Typing: the warning follows once the text rests.
  form.barcode()->setText(QStringLiteral("7892000"));
  QTRY_COMPARE(form.barcodeWarning(), named("Feijão"));
  form.name()->setText(QStringLiteral("Feijão Preto"));
  form.price()->setText(QStringLiteral("8"));
  ASSERT_TRUE(awaitTask(form.submit())) << "a shared code may be saved";
  EXPECT_EQ(box_.saved.back().barcode, "7892000");

  // The product edited is not its own duplicate; opening shows the others.
  ProductForm& edit = openFor(rice);
  QTRY_COMPARE(edit.barcodeWarning(), named("Arroz Tipo 1"));
  edit.closeForm();
  EXPECT_EQ(edit.barcodeWarning(), QString());
}

TEST_F(ProductFormTest, AffixesFollowHowTheProductIsSold) {
  const struct {
    SoldBy soldBy;
    UnitDisplay unit;
    const char* currency;
    const char* prefix;
    const char* suffix;
    const char* stockSuffix;
  } cases[] = {
      {SoldBy::each, UnitDisplay::kg, "BRL", "R$ ", "", ""},
      {SoldBy::each, UnitDisplay::kg, "SEK", "", " R$", ""},
      {SoldBy::fraction, UnitDisplay::kg, "BRL", "", "kg", "kg"},
      {SoldBy::fraction, UnitDisplay::meter, "BRL", "", "m", "m"},
      {SoldBy::fraction, UnitDisplay::liter, "BRL", "", "L", "L"},
      {SoldBy::fraction, UnitDisplay::unit, "BRL", "", "un", "un"},
  };
  for (const auto& c : cases) {
    Store store = *session_.currentStore();
    store.currencyCode = c.currency;
    session_.setStore(store);
    ProductForm& form = openFor(std::nullopt);
    form.setSoldBy(int(c.soldBy));
    form.setUnit(int(c.unit));
    EXPECT_EQ(form.amountPrefix(), QString::fromUtf8(c.prefix)) << c.currency << int(c.unit);
    EXPECT_EQ(form.amountSuffix(), QString::fromUtf8(c.suffix)) << c.currency << int(c.unit);
    EXPECT_EQ(form.stockSuffix(), QString::fromUtf8(c.stockSuffix)) << int(c.unit);
  }
  // The unit picker offers the four units in table order.
  ProductForm& form = openFor(std::nullopt);
  ASSERT_EQ(form.unitChoices()->count(), 4);
  EXPECT_EQ(form.unitChoices()->value(0, "labelKey").toString(),
            QStringLiteral("product.unit.label_kilogram"));
  EXPECT_EQ(form.unitChoices()->value(3, "labelKey").toString(),
            QStringLiteral("product.unit.label_unit"));
  // A new product: tracking on, stock shown until tracking is switched off.
  EXPECT_TRUE(form.showsStock());
  form.setTrackStock(false);
  EXPECT_FALSE(form.showsStock());
}

TEST_F(ProductFormTest, ColourAndPictureChangeOnlyWhenPicked) {
  Item item = testing::product("5f00000000000000000000e2", "Bolo");
  item.colorInt = 0xFF2196F3;
  item.imagePath = "images/products/5f00000000000000000000e2/a.png";
  ProductForm& form = openFor(item);
  EXPECT_EQ(form.values().colorInt, 0xFF2196F3);
  EXPECT_EQ(form.values().imagePath, QStringLiteral("images/products/5f00000000000000000000e2/a.png"));
  form.removeImage();
  EXPECT_TRUE(form.values().imageRemoved);
  EXPECT_EQ(form.values().imagePath, std::nullopt);
  form.setImage(QStringLiteral("/tmp/cropped_x.png"));
  EXPECT_FALSE(form.values().imageRemoved);
  form.chooseColor(4278868735);
  EXPECT_EQ(form.values().colorInt, 4278868735);
  form.clearColor();
  EXPECT_EQ(form.values().colorInt, std::nullopt);
}

}  // namespace
}  // namespace sorvanta
