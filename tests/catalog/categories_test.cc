// The categories controller and the category editor over a box in memory.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QTimer>

#include <QCoroTimer>
#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "app/qt_app.h"
#include "catalog/catalog_test_support.h"
#include "catalog/categories_controller.h"
#include "catalog/category_form.h"
#include "catalog/category_order.h"
#include "data/await_task.h"

namespace sorvanta {
namespace {

using std::chrono::seconds;
using testing::awaitTask;

struct CategoryBox {
  std::vector<Category> records;
  std::vector<Category> saved;  // every save that went through, in order
  bool failRemove = false;
  int loads = 0;
  // Batches of saveAll: each that went through, the ids in stored page
  // order after each, and the one with this number (from 1) throws.
  std::vector<std::vector<Category>> batches;
  std::vector<std::vector<std::string>> orders;
  int failBatchAt = -1;
  // While set, a batch waits for release(); `writing` counts those waiting.
  bool hold = false;
  QTimer gate;
  int writing = 0;
  int mostWritingAtOnce = 0;

  void release() { gate.start(0); }
  std::vector<std::string> storedOrder() const {
    std::vector<std::string> ids;
    for (const Category& c : sortedCategories(records)) ids.push_back(c.id);
    return ids;
  }

  CategoryRecords records_() {
    CategoryRecords r;
    r.getAll = [this]() -> QCoro::Task<std::vector<Category>> {
      ++loads;
      co_return std::vector<Category>(records);
    };
    r.save = [this](Category c) -> QCoro::Task<void> {
      saved.push_back(c);
      for (Category& held : records) {
        if (held.id == c.id) {
          held = c;
          co_return;
        }
      }
      records.push_back(c);
    };
    r.saveAll = [this](std::vector<Category> batch) -> QCoro::Task<void> {
      mostWritingAtOnce = std::max(mostWritingAtOnce, ++writing);
      if (hold) {
        gate.setSingleShot(true);
        gate.start(std::chrono::hours(1));
        co_await gate;
      }
      --writing;
      if (int(batches.size()) + 1 == failBatchAt) throw std::runtime_error("disk full");
      batches.push_back(batch);
      for (const Category& c : batch) {
        std::erase_if(records, [&](const Category& held) { return held.id == c.id; });
        records.push_back(c);
      }
      orders.push_back(storedOrder());
    };
    r.remove = [this](std::string id) -> QCoro::Task<void> {
      if (failRemove) throw std::runtime_error("disk full");
      std::erase_if(records, [&](const Category& c) { return c.id == id; });
      co_return;
    };
    return r;
  }
};

Category stored(const char* id, const char* name, int64_t order, int secondsAfter,
                std::optional<int64_t> color = 4283215696) {
  Category c;
  c.id = id;
  c.storeId = "5f0000000000000000000001";
  c.name = name;
  c.colorInt = color;
  c.sortOrder = order;
  c.synced = true;
  c.createdAt = Instant(seconds(1'700'000'000 + secondsAfter));
  return c;
}

class CategoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::qtApp();
    testing::fillCatalogSession(session_);
    box_.records = {stored("c1", "Bebidas", 0, 0), stored("c2", "Padaria", 1, 10),
                    stored("c3", "Frios", 2, 20)};
  }

  CategoriesController& start() {
    controller_ = std::make_unique<CategoriesController>(&session_, box_.records_(),
                                                         feedback_.page());
    tester_ = std::make_unique<QAbstractItemModelTester>(
        controller_->cards(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    controller_->onStart();
    return *controller_;
  }

  std::vector<std::string> shownIds() const {
    std::vector<std::string> out;
    for (const Category& c : controller_->categories()) out.push_back(c.id);
    return out;
  }

  SessionController session_;
  CategoryBox box_;
  testing::Feedback feedback_;
  std::unique_ptr<CategoriesController> controller_;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

TEST_F(CategoriesTest, NewCategoryGoesLastAndAnEditKeepsWhatItDoesNotChange) {
  CategoriesController& c = start();
  ASSERT_EQ(c.count(), 3);
  ASSERT_TRUE(awaitTask(c.saveCategory(4294875393, std::nullopt, QStringLiteral("Doces"))));
  ASSERT_EQ(box_.saved.size(), 1u);
  EXPECT_EQ(box_.saved[0].sortOrder, 3);
  EXPECT_EQ(box_.saved[0].storeId, "5f0000000000000000000001");
  EXPECT_FALSE(box_.saved[0].synced);
  EXPECT_EQ(shownIds().back(), box_.saved[0].id);

  Category edited = box_.records[1];
  edited.imagePath = "images/categories/x/y.png";
  ASSERT_TRUE(awaitTask(c.saveCategory(4280361249, edited, QStringLiteral("Pães"))));
  const Category& again = box_.saved.back();
  EXPECT_EQ(again.id, "c2");
  EXPECT_EQ(again.name, "Pães");
  EXPECT_EQ(again.colorInt, 4280361249);
  EXPECT_EQ(again.sortOrder, 1);
  EXPECT_EQ(again.createdAt, edited.createdAt);
  EXPECT_EQ(again.imagePath, edited.imagePath);
  EXPECT_EQ(feedback_.shown,
            (std::vector<std::string>{testing::said("success", "category.created.success"),
                                      testing::said("success", "category.updated.success")}));

  session_.setStore(std::nullopt);
  EXPECT_FALSE(awaitTask(c.saveCategory(4280361249, std::nullopt, QStringLiteral("X"))));
  EXPECT_EQ(feedback_.shown.back(), testing::said("error", "common.error_occurred"));
}

TEST_F(CategoriesTest, ReorderStoresOnlyRenumberedEntriesAsOneBatch) {
  box_.records.push_back(stored("c5", "Limpeza", 5, 40));  // a gap after a delete
  CategoriesController& c = start();
  awaitTask(c.reorder(0, 2));
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"c2", "c3", "c1", "c5"}));
  ASSERT_EQ(box_.batches.size(), 1u);
  std::vector<std::pair<std::string, int64_t>> writes;
  for (const Category& s : box_.batches[0]) writes.emplace_back(s.id, s.sortOrder);
  EXPECT_EQ(writes, (std::vector<std::pair<std::string, int64_t>>{
                        {"c2", 0}, {"c3", 1}, {"c1", 2}, {"c5", 3}}));
  EXPECT_TRUE(box_.saved.empty()) << "no category is written on its own";
  EXPECT_TRUE(feedback_.shown.empty());

  // The order survives a fresh load.
  box_.batches.clear();
  awaitTask(c.load());
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"c2", "c3", "c1", "c5"}));
  awaitTask(c.reorder(3, 3));
  EXPECT_TRUE(box_.batches.empty());
}

TEST_F(CategoriesTest, FailedReorderReportsAndShowsWhatWasStored) {
  CategoriesController& c = start();
  box_.failBatchAt = 1;
  const int loadsBefore = box_.loads;
  awaitTask(c.reorder(2, 0));  // c3, c1, c2: the batch fails whole
  EXPECT_EQ(feedback_.shown,
            std::vector<std::string>{testing::said("error", "common.error_occurred")});
  EXPECT_EQ(box_.loads, loadsBefore + 1);
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"c1", "c2", "c3"}));
}

TEST_F(CategoriesTest, DropsInQuickSuccessionStoreOneOrderAtATime) {
  box_.records.push_back(stored("c4", "Limpeza", 3, 30));
  CategoriesController& c = start();
  box_.hold = true;
  // The first drop's batch is on its way when the second drop comes, and a
  // change event's reload ends in between.
  QCoro::Task<void> first = c.reorder(0, 3);  // c2 c3 c4 c1
  ASSERT_EQ(box_.writing, 1);
  awaitTask(c.reorder(3, 0));                 // c1 c2 c3 c4 again, from what the page shows
  awaitTask(c.load());
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"c1", "c2", "c3", "c4"}))
      << "the page keeps the last drop while its order is stored";
  EXPECT_EQ(box_.writing, 1) << "the second drop waits for the first";
  box_.release();
  box_.hold = false;
  awaitTask(std::move(first));

  EXPECT_EQ(box_.mostWritingAtOnce, 1);
  EXPECT_EQ(box_.orders, (std::vector<std::vector<std::string>>{{"c2", "c3", "c4", "c1"},
                                                                {"c1", "c2", "c3", "c4"}}))
      << "after each batch the box holds one drop's order";
  EXPECT_EQ(shownIds(), box_.storedOrder());
  EXPECT_TRUE(feedback_.shown.empty());

  // A failed batch drops the one queued after it: the box keeps an order
  // the user made, and the page shows it.
  box_.hold = true;
  box_.failBatchAt = 3;
  QCoro::Task<void> failing = c.reorder(0, 3);  // c2 c3 c4 c1: fails
  awaitTask(c.reorder(0, 1));                   // c3 c2 c4 c1: dropped
  box_.release();
  box_.hold = false;
  awaitTask(std::move(failing));
  EXPECT_EQ(box_.batches.size(), 2u);
  EXPECT_EQ(box_.storedOrder(), (std::vector<std::string>{"c1", "c2", "c3", "c4"}));
  EXPECT_EQ(shownIds(), box_.storedOrder());
  EXPECT_EQ(feedback_.shown,
            std::vector<std::string>{testing::said("error", "common.error_occurred")});
}

TEST_F(CategoriesTest, DeleteAsksWithTheCategoryTextAndReportsItsOwnError) {
  CategoriesController& c = start();
  feedback_.answer = false;
  awaitTask(c.confirmDelete("c2"));
  EXPECT_EQ(feedback_.asked, std::vector<std::string>{testing::text("category.delete_confirm")});
  EXPECT_EQ(c.count(), 3);

  feedback_.answer = true;
  box_.failRemove = true;
  awaitTask(c.confirmDelete("c2"));
  EXPECT_EQ(feedback_.shown.back(), testing::said("error", "category.deleted.error"));
  EXPECT_EQ(c.count(), 3);

  box_.failRemove = false;
  awaitTask(c.confirmDelete("c2"));
  EXPECT_EQ(feedback_.shown.back(), testing::said("success", "category.deleted.success"));
  EXPECT_EQ(shownIds(), (std::vector<std::string>{"c1", "c3"}));
}

TEST_F(CategoriesTest, KeysDecideWhatThePageMayStart) {
  testing::fillCatalogSession(session_, UserRole::manager, {"categories.view"});
  CategoriesController& c = start();
  c.openCreate();
  c.openEdit(0);
  EXPECT_FALSE(c.form()->isOpen());
  c.requestReorder(0, 2);
  c.requestDelete(0);
  EXPECT_TRUE(box_.saved.empty());
  EXPECT_TRUE(feedback_.asked.empty());
  EXPECT_FALSE(c.allowed(QStringLiteral("categories.update")));
}

TEST_F(CategoriesTest, EditorRefusesABlankNameAndSavesTheTrimmedOne) {
  CategoriesController& c = start();
  c.openCreate();
  CategoryForm& form = *c.form();
  ASSERT_TRUE(form.isOpen());
  form.name()->setText(QStringLiteral("   "));
  EXPECT_FALSE(awaitTask(form.submit()));
  EXPECT_EQ(form.name()->error().toStdString(), testing::text("category.validation.name_required"));
  EXPECT_TRUE(form.isOpen());
  EXPECT_TRUE(box_.saved.empty());

  form.name()->setText(QStringLiteral("  Doces  "));
  EXPECT_TRUE(form.name()->error().isEmpty());
  EXPECT_TRUE(awaitTask(form.submit()));
  EXPECT_FALSE(form.isOpen());
  ASSERT_EQ(box_.saved.size(), 1u);
  EXPECT_EQ(box_.saved[0].name, "Doces");
  EXPECT_EQ(box_.saved[0].colorInt, 4278868735);  // #0A5AFF, untouched
}

TEST_F(CategoriesTest, EditorKeepsAnOffPaletteColourUntilASwatchIsTapped) {
  box_.records[0].colorInt = 0xFF2196F3;
  CategoriesController& c = start();
  c.openEdit(0);
  CategoryForm& form = *c.form();
  for (int i = 0; i < form.palette()->count(); ++i) {
    EXPECT_FALSE(form.palette()->value(i, "chosen").toBool()) << i;
  }
  form.name()->setText(QStringLiteral("Refrescos"));
  ASSERT_TRUE(awaitTask(form.submit()));
  EXPECT_EQ(box_.saved.back().colorInt, 0xFF2196F3);

  c.openEdit(0);
  form.chooseColor(4293467747);
  form.chooseColor(4293467747);  // tapping the chosen swatch again
  EXPECT_TRUE(form.palette()->value(3, "chosen").toBool());
  ASSERT_TRUE(awaitTask(form.submit()));
  EXPECT_EQ(box_.saved.back().colorInt, 4293467747);
}

}  // namespace
}  // namespace sorvanta
