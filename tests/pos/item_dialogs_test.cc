// The inline item and quantity dialogs, and the keypad as they use it.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/qt_app.h"
#include "pos/inline_item_form.h"
#include "pos/quantity_form.h"

namespace sorvanta {
namespace {

// Presses each character of `keys` on the keypad; "<" is backspace.
template <typename Form>
void key(Form& form, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    if (*k == '<') {
      form.backspace();
    } else {
      form.pressKey(QString(QLatin1Char(*k)));
    }
  }
}

TEST(KeypadTest, KeysFollowTheFieldsLimits) {
  struct Case {
    const char* keys;
    const char* inlinePrice;  // 2 decimals
    const char* quantity;     // 3 decimals
  };
  const Case cases[] = {
      {".", "0.", "0."},
      {".5", "0.5", "0.5"},
      {"1..5", "1.5", "1.5"},
      {"1.2.3", "1.23", "1.23"},
      {"1.2345", "1.23", "1.234"},
      {"12345678901", "1234567890", "1234567890"},
      {"123456789.12", "123456789.", "123456789."},
      {"05", "05", "05"},
      {"12<3", "13", "13"},
      {"<<", "", ""},
      {"x-5", "5", "5"},
      {",5", "0.5", "0.5"},  // a keyboard's comma is the point key
      {"1,2.3", "1.23", "1.23"},
  };
  testing::qtApp();
  for (const Case& c : cases) {
    InlineItemForm item;
    item.open();
    key(item, c.keys);
    EXPECT_EQ(item.priceText(), c.inlinePrice) << c.keys;
    QuantityForm quantity;
    quantity.openFor("Enter Quantity", "Apples", "kg", 4, {"BRL", ""});
    key(quantity, c.keys);
    EXPECT_EQ(quantity.amountText(), c.quantity) << c.keys;
  }
}

TEST(InlineItemFormTest, AddIsEnabledOnlyForANameAndAPriceAboveZero) {
  struct Case {
    const char* name;
    const char* typedPrice;
    const char* keys;
    bool canAdd;
  };
  const Case cases[] = {
      {"   ", "5", "", false},      {"Bag", "0", "", false},   {"Bag", "", ".", false},
      {"Bag", "", ".5", true},      {"Bag", "1.2.3", "", false}, {"Bag", "", "", false},
      {"Bag", "0.00", "", false},   {"Bag", "2", "", true},    {"", "2", "", false},
  };
  testing::qtApp();
  InlineItemForm form;
  for (const Case& c : cases) {
    form.open();
    form.setName(c.name);
    form.setPriceText(c.typedPrice);
    key(form, c.keys);
    EXPECT_EQ(form.canAdd(), c.canAdd) << '"' << c.name << "\" " << c.typedPrice << c.keys;
  }
}

TEST(InlineItemFormTest, GivesTheTrimmedNameAndPriceAndStartsEmptyEachTime) {
  testing::qtApp();
  InlineItemForm form;
  QSignalSpy added(&form, &InlineItemForm::added);
  form.open();
  form.setName("Gift wrap  ");
  form.setPriceText("R$ 25a,50");
  EXPECT_EQ(form.priceText(), "25.50") << "only digits and points are typed, a comma as a point";
  form.setPriceText("");
  EXPECT_EQ(form.submit(), std::nullopt) << "Enter on an invalid entry does nothing";
  EXPECT_TRUE(form.isOpen());
  EXPECT_EQ(added.count(), 0);

  form.setPriceText("2.50");
  EXPECT_EQ(form.submit(), (InlineItem{"Gift wrap", 2.5}));
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(added.count(), 1);
  EXPECT_EQ(added[0][0].toString(), "Gift wrap");
  EXPECT_EQ(added[0][1].toDouble(), 2.5);

  form.open();
  EXPECT_EQ(form.name(), "");
  EXPECT_EQ(form.priceText(), "");
}

TEST(QuantityFormTest, PreviewAndConfirmFollowTheKeyedAmount) {
  struct Case {
    const char* keys;
    const char* suffix;
    double price;
    const char* symbol;
    const char* display;
    const char* preview;  // "" when none is shown
  };
  const Case cases[] = {
      {"1.5", "kg", 4, "", "1.5", "1.5 kg × 4.00/kg = 6.00"},
      {"1.5", "kg", 4, "R$", "1.5", "1.5 kg × R$4.00/kg = R$6.00"},
      {".5", "kg", 4, "", "0.5", "0.5 kg × 4.00/kg = 2.00"},
      {"2", "L", 3.2, "", "2", "2.0 L × 3.20/L = 6.40"},
      {".75", "m", 2.5, "", "0.75", "0.75 m × 2.50/m = 1.88"},
      {"1.23456", "kg", 10, "", "1.234", "1.234 kg × 10.00/kg = 12.34"},
      {"", "kg", 4, "", "0", ""},
      {"0", "kg", 4, "", "0", ""},
      {"0.000", "kg", 4, "", "0.000", ""},
      {".", "kg", 4, "", "0.", ""},
  };
  testing::qtApp();
  QuantityForm form;
  for (const Case& c : cases) {
    form.openFor("Enter Quantity", "Apples", c.suffix, c.price, {"BRL", c.symbol});
    key(form, c.keys);
    EXPECT_EQ(form.amountDisplay(), c.display) << c.keys;
    EXPECT_EQ(form.previewText(), QString::fromUtf8(c.preview)) << c.keys;
    EXPECT_EQ(form.canConfirm(), *c.preview != '\0') << c.keys;
  }
}

TEST(QuantityFormTest, ConfirmGivesTheAmountAndTheNextOpeningStartsEmpty) {
  testing::qtApp();
  QuantityForm form;
  QSignalSpy confirmed(&form, &QuantityForm::confirmed);
  form.openFor("Enter Quantity", "Apples", "kg", 4, {"BRL", "R$"});
  EXPECT_EQ(form.confirm(), std::nullopt);
  EXPECT_TRUE(form.isOpen());
  key(form, "1.5");
  EXPECT_EQ(form.confirm(), 1.5);
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed[0][0].toDouble(), 1.5);

  form.openFor("Enter Quantity", "Pears", "kg", 5, {"BRL", "R$"});
  EXPECT_EQ(form.amountText(), "");
  EXPECT_EQ(form.productName(), "Pears");
  key(form, "9");
  form.clearAmount();
  EXPECT_EQ(form.amountDisplay(), "0");
}

}  // namespace
}  // namespace sorvanta
