// Discount presets: the list, the texts of their values, and their dialog.
#include "settings/discounts_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/core/confirm_dialog_service.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "settings/discounts_form.h"
#include "settings/settings_test_support.h"
#include "ui/discounts_labels.h"
#include "ui/discounts_model.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using DiscountBox = testing::FakeBox<Discount>;
using DiscountRole = DiscountListModel::Role;

Discount preset(const char* id, const char* name, double value, DiscountType type) {
  return Discount{.id = id, .storeId = "store-1", .name = name, .value = value, .type = type};
}

DiscountRecords discountRecordsOver(DiscountBox* box) {
  return {.getAll = [box] { return box->getAll(); },
          .save = [box](Discount d) { return box->save(std::move(d)); },
          .remove = [box](std::string id) { return box->remove(std::move(id)); }};
}

Store storeIn(const char* code, const char* symbol) {
  return Store{.id = "store-1", .name = "Shop", .currencyCode = code, .currencySymbol = symbol};
}

TEST(DiscountLabelsTest, EachPlaceWritesTheValueItsOwnWay) {
  const CurrencyFormat brl{"BRL", "R$"};
  struct Case {
    double value;
    DiscountType type;
    const char* card;
    const char* tile;
    const char* label;
  };
  const Case cases[] = {
      {12.5, DiscountType::percentage, "13%", "12.5%", "Promo (12.5%)"},
      {10, DiscountType::percentage, "10%", "10%", "Promo (10.0%)"},
      {7.5, DiscountType::percentage, "8%", "7.5%", "Promo (7.5%)"},
      {100, DiscountType::percentage, "100%", "100%", "Promo (100.0%)"},
      {33.25, DiscountType::percentage, "33%", "33.3%", "Promo (33.25%)"},
      {5, DiscountType::fixed, "R$5.00", "R$5.00", "Promo (R$5.00)"},
      {1234.5, DiscountType::fixed, "R$1,234.50", "R$1,234.50", "Promo (R$1,234.50)"},
  };
  for (const Case& c : cases) {
    const Discount d = preset("d", "Promo", c.value, c.type);
    EXPECT_EQ(discountCardValueText(d, brl), c.card) << c.value;
    EXPECT_EQ(discountTileValueText(d, brl), c.tile) << c.value;
    EXPECT_EQ(discountPresetLabel(d, brl), c.label) << c.value;
  }
  const Discount five = preset("d", "Five", 5, DiscountType::fixed);
  EXPECT_EQ(discountTileValueText(five, {"MZN", "MT"}), "5 MT");
}

class DiscountsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(storeIn("BRL", "R$"));
    box_.records = {preset("d1", "Promo", 12.5, DiscountType::percentage),
                    preset("d2", "Staff", 5, DiscountType::fixed)};
    controller_ = std::make_unique<DiscountsController>(&session_, discountRecordsOver(&box_),
                                                        PageFeedback::app());
    tester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller_->onStart();
  }

  QVariant role(int row, DiscountRole r) const {
    const DiscountListModel& m = *controller_->model();
    return m.data(m.index(row), r);
  }
  DiscountForm& form() { return *controller_->form(); }

  testing::ShownMessages messages_;
  DiscountBox box_;
  SessionController session_;
  std::unique_ptr<DiscountsController> controller_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(DiscountsTest, ListsThePresetsInTheBoxsOrderWithTheirCardTexts) {
  ASSERT_EQ(controller_->model()->count(), 2);
  EXPECT_EQ(role(0, DiscountRole::NameRole), "Promo");
  EXPECT_EQ(role(0, DiscountRole::CardValueTextRole), "13%");
  EXPECT_EQ(role(0, DiscountRole::IsPercentageRole), true);
  EXPECT_EQ(role(1, DiscountRole::CardValueTextRole), "R$5.00");
  EXPECT_EQ(role(1, DiscountRole::IdRole), "d2");
  EXPECT_FALSE(controller_->loading());

  QSignalSpy changed(controller_->model(), &DiscountListModel::dataChanged);
  session_.setStore(storeIn("MZN", "MT"));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(role(1, DiscountRole::CardValueTextRole), "5 MT");

  box_.failLoad = true;
  awaitTask(controller_->load());
  EXPECT_EQ(controller_->model()->count(), 2) << "a failed load keeps the list";
  EXPECT_FALSE(controller_->loading());
  EXPECT_TRUE(messages_.all().empty());
}

TEST_F(DiscountsTest, FormRules) {
  struct Case {
    DiscountType type;
    const char* value;
    const char* error;  // key, "" when valid
  };
  const Case cases[] = {
      {DiscountType::percentage, "100", ""},
      {DiscountType::percentage, "100.5", "discount.validation.percentage_max"},
      {DiscountType::percentage, "0.01", ""},
      {DiscountType::percentage, "0", "discount.validation.value_required"},
      {DiscountType::percentage, "", "discount.validation.value_required"},
      {DiscountType::percentage, ".", "discount.validation.value_required"},
      {DiscountType::percentage, "1.2.3", "discount.validation.value_required"},
      {DiscountType::fixed, "150", ""},
      {DiscountType::percentage, "150", "discount.validation.percentage_max"},
      {DiscountType::fixed, "0.00", "discount.validation.value_required"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DiscountForm::validateValue(c.value, c.type), c.error) << c.value;
  }
  EXPECT_EQ(DiscountForm::validateName(" \t "), "discount.validation.name_required");
  EXPECT_EQ(DiscountForm::validateName("Promo"), "");

  controller_->openCreate();
  form().value()->setText("1a2,5%");
  EXPECT_EQ(form().value()->text(), "12.5") << "only digits and points are typed, a comma as a point";
  form().value()->setText("1.2,5");
  EXPECT_EQ(DiscountForm::validateValue(form().value()->text(), DiscountType::percentage),
            "discount.validation.value_required")
      << "two separators: no number";
}

TEST_F(DiscountsTest, ANewFormStartsOnPercentageAndShowsTheCurrencyOnce) {
  controller_->openCreate();
  EXPECT_FALSE(form().editing());
  EXPECT_EQ(form().type(), DiscountType::percentage);
  EXPECT_EQ(form().value()->text(), "");
  EXPECT_EQ(form().valuePrefix(), "");
  EXPECT_EQ(form().valueSuffix(), "%");
  form().setType(static_cast<int>(DiscountType::fixed));
  EXPECT_EQ(form().valuePrefix(), "R$ ");
  EXPECT_EQ(form().valueSuffix(), "");
  session_.setStore(storeIn("MZN", "MT"));
  EXPECT_EQ(form().valuePrefix(), "");
  EXPECT_EQ(form().valueSuffix(), "MT ");

  box_.records.push_back(preset("d3", "Ten", 10, DiscountType::percentage));
  awaitTask(controller_->load());
  controller_->openEdit(2);
  EXPECT_TRUE(form().editing());
  EXPECT_EQ(form().name()->text(), "Ten");
  EXPECT_EQ(form().value()->text(), "10.0");
  EXPECT_EQ(form().type(), DiscountType::percentage);
}

TEST_F(DiscountsTest, CreatingStoresTheTrimmedNameAndTheNumber) {
  controller_->openCreate();
  form().name()->setText("  Black Friday ");
  form().setType(static_cast<int>(DiscountType::fixed));
  form().value()->setText("150");
  form().setType(static_cast<int>(DiscountType::percentage));
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_EQ(form().value()->error(), uiText("discount.validation.percentage_max"));
  EXPECT_TRUE(form().isOpen());
  form().setType(static_cast<int>(DiscountType::fixed));
  EXPECT_TRUE(form().value()->error().isEmpty()) << "the message follows the type";
  ASSERT_TRUE(awaitTask(form().submit()));
  EXPECT_FALSE(form().isOpen());
  ASSERT_EQ(box_.records.size(), 3u);
  const Discount made = box_.records.back();
  EXPECT_EQ(made.name, "Black Friday");
  EXPECT_EQ(made.value, 150.0);
  EXPECT_EQ(made.type, DiscountType::fixed);
  EXPECT_EQ(made.storeId, "store-1");
  EXPECT_EQ(made.id.size(), 24u);
  EXPECT_EQ(controller_->model()->count(), 3);
  EXPECT_EQ(messages_.last(), uiText("discount.created.success"));
}

TEST_F(DiscountsTest, SavingAnUnchangedEditStillStoresIt) {
  controller_->openEdit(0);
  ASSERT_TRUE(awaitTask(form().submit()));
  EXPECT_EQ(box_.saved.size(), 1u);
  EXPECT_EQ(box_.saved[0], box_.records[0]);
  EXPECT_EQ(box_.records.size(), 2u);
  EXPECT_EQ(messages_.last(), uiText("discount.updated.success"));
}

TEST_F(DiscountsTest, AFailedSaveClosesTheDialogAndReportsIt) {
  box_.failSaveAt = 1;
  controller_->openCreate();
  form().name()->setText("Promo");
  form().value()->setText("5");
  EXPECT_FALSE(awaitTask(form().submit()));
  EXPECT_FALSE(form().isOpen());
  EXPECT_EQ(box_.records.size(), 2u);
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));
}

TEST_F(DiscountsTest, DeleteAsksFirst) {
  ConfirmDialogService& dialog = ConfirmDialogService::instance();
  auto asking = controller_->confirmDelete(box_.records[0]);
  ASSERT_TRUE(dialog.open());
  dialog.dismiss(dialog.requestId());
  awaitTask(std::move(asking));
  EXPECT_EQ(box_.records.size(), 2u);

  controller_->requestDelete(0);
  ASSERT_TRUE(dialog.open());
  dialog.confirm(dialog.requestId());
  ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->model()->count() == 1; }, 2000));
  EXPECT_EQ(box_.records[0].id, "d2");
  EXPECT_EQ(messages_.last(), uiText("discount.deleted.success"));

  box_.failRemove = true;
  awaitTask(controller_->deleteDiscount("d2"));
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));
  EXPECT_EQ(controller_->model()->count(), 1);
}

}  // namespace
}  // namespace sorvanta
