// The cart discount dialog: presets and a typed amount, which one applies,
// and the amount field's filter.
#include "pos/cart_discount_form.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QTest>
#include <QTimer>

#include <QCoroTimer>
#include <stdexcept>

#include "app/qt_app.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using Kind = CartDiscountChoice::Kind;
using Role = DiscountListModel::Role;

Discount preset(const char* id, const char* name, double value, DiscountType type) {
  return Discount{.id = id, .storeId = "s", .name = name, .value = value, .type = type};
}

const std::vector<Discount> kPresets = {preset("p1", "Promo", 12.5, DiscountType::percentage),
                                        preset("p2", "Ten", 10, DiscountType::percentage),
                                        preset("p3", "Five off", 5, DiscountType::fixed)};

// The cart's discount operations, recording what the dialog did.
struct FakeDiscountCart {
  std::vector<std::string> calls;
  CartDiscountActions ops() {
    return {.setDiscountPreset = [this](Discount d) { calls.push_back("preset " + d.id); },
            .setManualDiscount =
                [this](double a) { calls.push_back("manual " + std::to_string(a)); },
            .clearDiscount = [this] { calls.push_back("clear"); }};
  }
};

class CartDiscountFormTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::qtApp(); }

  void open(CartDiscount current = {}) {
    form_.openFor(std::move(current), {"BRL", "R$"}, cart_.ops());
  }

  void key(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      if (*k == '<') {
        form_.backspace();
      } else {
        form_.pressKey(QString(QLatin1Char(*k)));
      }
    }
  }

  std::vector<Discount> stored_ = kPresets;
  bool failLoad_ = false;
  CartDiscountForm form_{CartDiscountForm::PresetLoader(
      [this]() -> QCoro::Task<std::vector<Discount>> {
        if (failLoad_) throw std::runtime_error("box unreadable");
        co_return std::vector<Discount>(stored_);
      })};
  QAbstractItemModelTester tester_{form_.presets(),
                                   QAbstractItemModelTester::FailureReportingMode::Fatal};
  FakeDiscountCart cart_;
};

TEST_F(CartDiscountFormTest, TilesShowTheValueOverTheName) {
  open();
  EXPECT_FALSE(form_.isLoading());
  const DiscountListModel& m = *form_.presets();
  ASSERT_EQ(m.count(), 3);
  EXPECT_EQ(m.data(m.index(0), Role::TileValueTextRole), "12.5%");
  EXPECT_EQ(m.data(m.index(1), Role::TileValueTextRole), "10%");
  EXPECT_EQ(m.data(m.index(2), Role::TileValueTextRole), "R$5.00");
  EXPECT_EQ(m.data(m.index(2), Role::NameRole), "Five off");
}

TEST_F(CartDiscountFormTest, TheAmountFieldKeepsTwoDecimalsAndOnePoint) {
  struct Case {
    const char* typed;
    const char* kept;
  };
  const Case cases[] = {{"12.345", "12.34"}, {"12.3.", "12.3"}, {"5", "5"},
                        {"0.00", "0.00"},    {"7a", "7"},       {".5", ".5"},
                        {"12,345", "12.34"}, {"2,5,", "2.5"}};
  for (const Case& c : cases) {
    open();
    form_.typeAmount(c.typed);
    EXPECT_EQ(form_.amountText(), c.kept) << c.typed;
  }
}

TEST_F(CartDiscountFormTest, WhatApplies) {
  struct Case {
    const char* what;
    int presetBefore;   // tile tapped first, -1 for none
    const char* typed;  // typed into the field
    const char* keys;   // then keyed on the keypad
    int presetAfter;    // tile tapped last, -1 for none
    bool canApply;
    const char* applied;  // the cart call, "" for none
  };
  const Case cases[] = {
      {"nothing chosen", -1, "", "", -1, false, ""},
      {"a typed 5", -1, "5", "", -1, true, "manual 5.000000"},
      {"a keyed 5", -1, "", "5", -1, true, "manual 5.000000"},
      {"typed 0", -1, "0", "", -1, false, ""},
      {"typed 0.00", -1, "0.00", "", -1, false, ""},
      {"a preset", 1, "", "", -1, true, "preset p2"},
      {"a preset, then an amount", 0, "8", "", -1, true, "manual 8.000000"},
      {"an amount, then a preset", -1, "8", "", 2, true, "preset p3"},
      {"keypad emptied: the preset again", 0, "", "5<", -1, true, "preset p1"},
      {"typing forgets the preset", 0, "5", "<", -1, false, ""},
  };
  for (const Case& c : cases) {
    cart_.calls.clear();
    open();
    if (c.presetBefore >= 0) form_.selectPreset(c.presetBefore);
    if (*c.typed) form_.typeAmount(c.typed);
    key(c.keys);
    if (c.presetAfter >= 0) {
      form_.selectPreset(c.presetAfter);
      EXPECT_EQ(form_.amountText(), "") << c.what << ": a tile empties the field";
      EXPECT_TRUE(form_.isPresetSelected(c.presetAfter)) << c.what;
    }
    EXPECT_EQ(form_.canApply(), c.canApply) << c.what;
    form_.apply();
    EXPECT_FALSE(form_.isOpen()) << c.what << ": apply closes in every case";
    const std::string applied = cart_.calls.empty() ? "" : cart_.calls[0];
    EXPECT_EQ(applied, c.applied) << c.what;
    EXPECT_LE(cart_.calls.size(), 1u) << c.what;
  }
}

TEST_F(CartDiscountFormTest, OpensOnTheCartsDiscountAndCanRemoveIt) {
  open({.manualDiscount = 7.5});
  EXPECT_TRUE(form_.isManual());
  EXPECT_EQ(form_.amountText(), "7.50");
  EXPECT_TRUE(form_.cartHasDiscount());
  EXPECT_EQ(form_.remove().kind, Kind::cleared);
  EXPECT_FALSE(form_.isOpen());
  EXPECT_EQ(cart_.calls, std::vector<std::string>{"clear"});

  open({.preset = kPresets[1]});
  EXPECT_FALSE(form_.isManual());
  EXPECT_EQ(form_.selectedPresetId(), "p2");
  EXPECT_TRUE(form_.isPresetSelected(1));
  EXPECT_FALSE(form_.isPresetSelected(0));
  form_.typeAmount("3");
  form_.clearAmount();
  EXPECT_TRUE(form_.selectedPresetId().isEmpty()) << "typing forgot it";

  open();
  EXPECT_FALSE(form_.cartHasDiscount());
  form_.selectPreset(0);
  form_.pressKey("4");
  EXPECT_FALSE(form_.isPresetSelected(0)) << "the amount is the choice";
  EXPECT_EQ(form_.selectedPresetId(), "p1");
  form_.focusAmount();
  EXPECT_TRUE(form_.selectedPresetId().isEmpty()) << "a tap into a filled field";
}

TEST_F(CartDiscountFormTest, WithoutPresetsATypedAmountStillApplies) {
  failLoad_ = true;
  open();
  EXPECT_FALSE(form_.isLoading());
  EXPECT_EQ(form_.presets()->count(), 0);
  form_.typeAmount("5");
  const CartDiscountChoice choice = form_.apply();
  EXPECT_EQ(choice.kind, Kind::manual);
  EXPECT_EQ(choice.amount, 5.0);
}

TEST_F(CartDiscountFormTest, APresetLoadThatEndsAfterTheDialogClosedIsDropped) {
  // The first load is slow and finds one preset; later ones are quick and
  // find all three.
  int calls = 0;
  CartDiscountForm form(CartDiscountForm::PresetLoader(
      [&calls]() -> QCoro::Task<std::vector<Discount>> {
        const bool first = ++calls == 1;
        QTimer timer;
        timer.start(first ? 40 : 1);
        co_await timer;
        co_return first ? std::vector<Discount>{kPresets[0]} : kPresets;
      }));
  form.openFor({}, {"BRL", "R$"}, {});
  EXPECT_TRUE(form.isLoading());
  form.closeForm();
  form.openFor({}, {"BRL", "R$"}, {});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isLoading(); }, 2000));
  EXPECT_EQ(form.presets()->count(), 3);
  QTest::qWait(60);  // the first opening's load has ended by now
  EXPECT_EQ(form.presets()->count(), 3);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace sorvanta
