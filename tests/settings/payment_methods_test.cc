// The payment methods list: the built-in cash method, the order of the
// stored methods, their dialog, reordering, and the box on disk.
#include "settings/payment_methods_controller.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "app/core/confirm_dialog_service.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/temp_data_folder.h"
#include "settings/payment_methods_form.h"
#include "settings/settings_test_support.h"
#include "ui/payment_methods_model.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using MethodBox = testing::FakeBox<PaymentMethod>;
using MethodRole = PaymentMethodListModel::Role;

PaymentMethod stored(const char* id, const char* name, int64_t sortOrder,
                     PaymentType type = PaymentType::card, bool active = true) {
  return PaymentMethod{.id = id, .storeId = "store-1", .type = type, .name = name,
                       .isActive = active, .sortOrder = sortOrder, .synced = true};
}

PaymentMethodRecords methodRecordsOver(MethodBox* box) {
  return {.getAll = [box] { return box->getAll(); },
          .save = [box](PaymentMethod m) { return box->save(std::move(m)); },
          .remove = [box](std::string id) { return box->remove(std::move(id)); }};
}

std::string namesOf(const std::vector<PaymentMethod>& methods) {
  std::string out;
  for (const PaymentMethod& m : methods) out += (out.empty() ? "" : ",") + m.name;
  return out;
}

class PaymentMethodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    session_.setStore(Store{.id = "store-1", .name = "Shop", .currencyCode = "BRL"});
  }

  PaymentMethodsController& start() {
    tester_.reset();
    controller_ = std::make_unique<PaymentMethodsController>(&session_, methodRecordsOver(&box_),
                                                             PageFeedback::app());
    tester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller_->onStart();
    return *controller_;
  }

  QVariant role(int row, MethodRole r) const {
    const PaymentMethodListModel& m = *controller_->model();
    return m.data(m.index(row), r);
  }

  testing::ShownMessages messages_;
  MethodBox box_;
  SessionController session_;
  std::unique_ptr<PaymentMethodsController> controller_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(PaymentMethodsTest, WithNothingStoredOnlyTheBuiltInCashMethodIsListed) {
  PaymentMethodsController& c = start();
  ASSERT_EQ(c.methods().size(), 1u);
  const PaymentMethod& cash = c.methods()[0];
  EXPECT_EQ(cash.id, "default");
  EXPECT_EQ(cash.storeId, "store-1");
  EXPECT_EQ(cash.type, PaymentType::cash);
  EXPECT_EQ(QString::fromStdString(cash.name), uiText("common.cash"));
  EXPECT_TRUE(cash.isActive);
  EXPECT_FALSE(cash.synced);
  EXPECT_EQ(role(0, MethodRole::BadgeKeyRole), "common.default");
  EXPECT_EQ(role(0, MethodRole::IsCashRole), true);
  EXPECT_EQ(role(0, MethodRole::TypeLabelKeyRole), "payment.cash");
  EXPECT_EQ(c.activeMethods(), c.methods());
  EXPECT_FALSE(c.loading());
  EXPECT_TRUE(box_.saved.empty()) << "the built-in method is never stored";
}

TEST_F(PaymentMethodsTest, StoredMethodsFollowBySortOrderThenNameInCodeOrder) {
  box_.records = {stored("m1", "pix", 2), stored("m2", "Voucher", 2, PaymentType::other),
                  stored("m3", "Debit", 0, PaymentType::card, /*active=*/false),
                  stored("m4", "Credit", 1), stored("m5", "Credit", 1)};
  PaymentMethodsController& c = start();
  EXPECT_EQ(namesOf(c.methods()), "Dinheiro,Debit,Credit,Credit,Voucher,pix");
  EXPECT_EQ(c.methods()[2].id, "m4") << "equal keys keep the box's order";
  EXPECT_EQ(namesOf(c.activeMethods()), "Dinheiro,Credit,Credit,Voucher,pix");
  EXPECT_EQ(role(1, MethodRole::BadgeKeyRole), "common.inactive");
  EXPECT_EQ(role(2, MethodRole::BadgeKeyRole), "common.active");
  EXPECT_EQ(role(4, MethodRole::TypeNameRole), "other");
  EXPECT_EQ(role(4, MethodRole::IdRole), "m2");
}

TEST_F(PaymentMethodsTest, AFailedLoadKeepsTheListAndEndsNotLoading) {
  box_.records = {stored("m1", "Card", 0)};
  PaymentMethodsController& c = start();
  box_.failLoad = true;
  box_.records.clear();
  QSignalSpy loading(&c, &PaymentMethodsController::loadingChanged);
  awaitTask(c.load());
  EXPECT_EQ(c.methods().size(), 2u);
  EXPECT_FALSE(c.loading());
  EXPECT_EQ(loading.count(), 2);
  EXPECT_TRUE(messages_.all().empty());
}

TEST_F(PaymentMethodsTest, ANewMethodTakesTheListLengthAndAnEditKeepsItsOrder) {
  box_.records = {stored("m1", "Card", 1), stored("m2", "Voucher", 2)};
  PaymentMethodsController& c = start();
  PaymentMethodForm& form = *c.form();

  c.openCreate();
  EXPECT_FALSE(form.editing());
  EXPECT_EQ(form.type(), PaymentType::other);
  EXPECT_TRUE(form.isActive());
  form.name()->setText("   ");
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_EQ(form.name()->error(), uiText("payment_method.validation.name_required"));
  EXPECT_TRUE(form.isOpen());
  form.setType(static_cast<int>(PaymentType::cash));  // never offered
  EXPECT_EQ(form.type(), PaymentType::other);
  form.name()->setText("  Pix  ");
  EXPECT_TRUE(form.name()->error().isEmpty()) << "the message follows the text once shown";
  ASSERT_TRUE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(box_.records.size(), 3u);
  const PaymentMethod pix = box_.records.back();
  EXPECT_EQ(pix.name, "Pix");
  EXPECT_EQ(pix.sortOrder, 3);
  EXPECT_EQ(pix.type, PaymentType::other);
  EXPECT_EQ(pix.storeId, "store-1");
  EXPECT_EQ(pix.id.size(), 24u);
  EXPECT_FALSE(pix.synced);
  EXPECT_EQ(messages_.last(), uiText("payment_method.created.success"));
  EXPECT_EQ(namesOf(c.methods()), "Dinheiro,Card,Voucher,Pix");

  c.openEdit(1);
  ASSERT_TRUE(form.editing());
  EXPECT_EQ(form.name()->text(), "Card");
  form.setActive(false);
  ASSERT_TRUE(awaitTask(form.submit()));
  EXPECT_EQ(box_.find("m1")->sortOrder, 1);
  EXPECT_FALSE(box_.find("m1")->isActive);
  EXPECT_EQ(messages_.last(), uiText("payment_method.updated.success"));
}

TEST_F(PaymentMethodsTest, AfterADeleteANewMethodMayShareASortOrderAndListsByName) {
  box_.records = {stored("m1", "Zeta", 1), stored("m2", "Beta", 2)};
  PaymentMethodsController& c = start();
  awaitTask(c.deletePaymentMethod("m1"));
  ASSERT_TRUE(awaitTask(c.savePaymentMethod(std::nullopt, true, "Alpha", PaymentType::card)));
  EXPECT_EQ(box_.records.back().sortOrder, 2);
  EXPECT_EQ(namesOf(c.methods()), "Dinheiro,Alpha,Beta");
}

TEST_F(PaymentMethodsTest, ReorderMovesOneEntryAndSavesOnlyTheRenumbered) {
  struct Case {
    const char* what;
    int from, to;
    const char* order;  // names after the move
    const char* savedIds;
  };
  const Case cases[] = {
      {"third to the first stored place", 3, 1, "Dinheiro,C,A,B", "c"},
      {"first to the last place", 1, 3, "Dinheiro,B,C,A", "b,c,a"},
      {"from the built-in", 0, 2, "Dinheiro,A,B,C", ""},
      {"onto the built-in", 2, 0, "Dinheiro,A,B,C", ""},
      {"past the end", 1, 4, "Dinheiro,A,B,C", ""},
  };
  for (const Case& k : cases) {
    box_ = MethodBox{};
    box_.records = {stored("a", "A", 1), stored("b", "B", 2), stored("c", "C", 3)};
    PaymentMethodsController& c = start();
    const QPersistentModelIndex dragged(c.model()->index(k.from));
    const QVariant draggedId = dragged.data(MethodRole::IdRole);
    awaitTask(c.reorder(k.from, k.to));
    EXPECT_EQ(namesOf(c.methods()), k.order) << k.what;
    EXPECT_EQ(dragged.data(MethodRole::IdRole), draggedId) << k.what << ": views follow the move";
    std::string ids;
    for (const PaymentMethod& m : box_.saved) ids += (ids.empty() ? "" : ",") + m.id;
    EXPECT_EQ(ids, k.savedIds) << k.what;
    for (size_t p = 1; p < c.methods().size() && *k.savedIds; ++p) {
      EXPECT_EQ(c.methods()[p].sortOrder, static_cast<int64_t>(p - 1)) << k.what;
      EXPECT_EQ(box_.find(c.methods()[p].id)->sortOrder, static_cast<int64_t>(p - 1)) << k.what;
    }
    for (const PaymentMethod& m : box_.saved) EXPECT_FALSE(m.synced) << k.what;
    awaitTask(c.load());
    EXPECT_EQ(namesOf(c.methods()), k.order) << k.what << ": the stored order";
  }
}

TEST_F(PaymentMethodsTest, AFailingReorderSaveReportsAndRestoresTheStoredOrder) {
  box_.records = {stored("a", "A", 5), stored("b", "B", 6), stored("c", "C", 7)};
  PaymentMethodsController& c = start();
  box_.failSaveAt = 2;
  awaitTask(c.reorder(1, 3));  // B, C, A: B saved with 0, C fails
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));
  EXPECT_EQ(box_.find("b")->sortOrder, 0);
  EXPECT_EQ(box_.find("c")->sortOrder, 7);
  EXPECT_EQ(box_.find("a")->sortOrder, 5);
  EXPECT_EQ(namesOf(c.methods()), "Dinheiro,B,A,C");
}

TEST_F(PaymentMethodsTest, ToggleInvertsOnlyTheActiveFlag) {
  box_.records = {stored("a", "Card", 4, PaymentType::card, /*active=*/false)};
  PaymentMethodsController& c = start();
  EXPECT_EQ(c.activeMethods().size(), 1u);
  c.requestToggleActive(1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return c.activeMethods().size() == 2; }, 2000));
  const PaymentMethod* card = box_.find("a");
  EXPECT_TRUE(card->isActive);
  EXPECT_EQ(card->sortOrder, 4);
  EXPECT_TRUE(card->synced);
  EXPECT_TRUE(messages_.all().empty()) << "no success message";

  box_.failSaveAt = static_cast<int>(box_.saved.size()) + 1;
  awaitTask(c.toggleActive(*card));
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));
  EXPECT_TRUE(box_.find("a")->isActive);
}

TEST_F(PaymentMethodsTest, DeleteAsksFirstAndAFailureIsReported) {
  box_.records = {stored("a", "Card", 1)};
  PaymentMethodsController& c = start();
  ConfirmDialogService& dialog = ConfirmDialogService::instance();

  auto asking = c.confirmDelete(box_.records[0]);
  ASSERT_TRUE(dialog.open());
  EXPECT_EQ(dialog.title(), uiText("common.delete_confirm_title"));
  dialog.cancel(dialog.requestId());
  awaitTask(std::move(asking));
  EXPECT_EQ(box_.records.size(), 1u);
  EXPECT_TRUE(messages_.all().empty());

  box_.failRemove = true;
  awaitTask(c.deletePaymentMethod("a"));
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));

  box_.failRemove = false;
  asking = c.confirmDelete(box_.records[0]);
  dialog.confirm(dialog.requestId());
  awaitTask(std::move(asking));
  EXPECT_TRUE(box_.records.empty());
  EXPECT_EQ(c.methods().size(), 1u);
  EXPECT_EQ(messages_.last(), uiText("payment_method.deleted.success"));
}

TEST_F(PaymentMethodsTest, TheBuiltInMethodIsNeverStoredChangedOrDeleted) {
  PaymentMethodsController& c = start();
  const PaymentMethod cash = c.methods()[0];
  EXPECT_FALSE(awaitTask(c.savePaymentMethod(cash, false, "Money", PaymentType::cash)));
  awaitTask(c.toggleActive(cash));
  awaitTask(c.deletePaymentMethod("default"));
  auto asking = c.confirmDelete(cash);
  EXPECT_FALSE(ConfirmDialogService::instance().open());
  awaitTask(std::move(asking));
  c.openEdit(0);
  EXPECT_FALSE(c.form()->isOpen());
  EXPECT_TRUE(box_.saved.empty());
  EXPECT_EQ(c.activeMethods().size(), 1u);
}

TEST_F(PaymentMethodsTest, WithoutAStoreNothingIsSavedAndTheErrorIsShown) {
  PaymentMethodsController& c = start();
  session_.setStore(std::nullopt);
  EXPECT_FALSE(awaitTask(c.savePaymentMethod(std::nullopt, true, "Card", PaymentType::card)));
  EXPECT_EQ(messages_.last(), uiText("common.error_occurred"));
  EXPECT_TRUE(box_.records.empty());
}

// On the real box "payment_methods".
class PaymentMethodsOnDiskTest : public testing::TempDataFolder {};

TEST_F(PaymentMethodsOnDiskTest, OnlyTheStaffsMethodsReachTheBox) {
  testing::qtApp();
  awaitTask(OfflineDB::init());
  SessionController session;
  session.setStore(Store{.id = "store-1", .name = "Shop"});
  PaymentMethodsController c(&session, dataPaymentMethodRecords(), PageFeedback::app());
  c.onStart();
  ASSERT_TRUE(awaitTask(c.savePaymentMethod(std::nullopt, true, "Card", PaymentType::card)));
  ASSERT_TRUE(awaitTask(c.savePaymentMethod(std::nullopt, true, "Pix", PaymentType::other)));
  awaitTask(c.reorder(2, 1));
  const std::vector<vorn::Map> rows = awaitTask(OfflineDB::getAll("payment_methods"));
  ASSERT_EQ(rows.size(), 2u);
  PaymentMethodsController fresh(&session, dataPaymentMethodRecords(), PageFeedback::app());
  awaitTask(fresh.load());
  EXPECT_EQ(namesOf(fresh.methods()), namesOf(c.methods()));
  EXPECT_EQ(namesOf(fresh.methods()).substr(namesOf(fresh.methods()).find(',') + 1), "Pix,Card");
}

}  // namespace
}  // namespace sorvanta
