// The catalogue on real boxes and a real images folder: pictures are never
// lost (new file, store, then delete the old), an edit keeps the stock a
// sale left, and deleting a category leaves its products as they are.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>

#include "app/qt_app.h"
#include "catalog/catalog_test_support.h"
#include "catalog/categories_controller.h"
#include "catalog/product_saving.h"
#include "catalog/products_controller.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/temp_data_folder.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

QString uncategorized() { return QString::fromStdString(testing::text("category.uncategorized")); }

class CatalogRealBoxesTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    testing::qtApp();
    awaitTask(OfflineDB::init());
    testing::fillCatalogSession(session_);
  }

  // `records` defaults to the data layer's.
  ProductsController& start(std::optional<ProductRecords> records = std::nullopt) {
    controller_ = std::make_unique<ProductsController>(
        &session_, records ? *records : dataProductRecords(), storedPictureFiles(),
        feedback_.page());
    controller_->onStart();
    return *controller_;
  }

  // A small PNG in the temporary folder, as the crop dialog leaves one.
  QString croppedPicture(const char* name, Qt::GlobalColor color) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = documents_.path() + QStringLiteral("/") + QLatin1String(name);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  QStringList filesOf(const std::string& productId) const {
    return QDir(root() + QStringLiteral("/images/products/") + QString::fromStdString(productId))
        .entryList(QDir::Files);
  }

  static QString fileName(const std::optional<std::string>& stored) {
    return stored ? QString::fromStdString(*stored).section(QLatin1Char('/'), -1) : QString();
  }

  ProductValues cheese() {
    ProductValues v;
    v.name = "Queijo";
    v.price = 30;
    v.stock = 10;
    return v;
  }

  Item storedItem(const std::string& id) { return *awaitTask(ItemRepository::getById(id)); }

  SessionController session_;
  testing::Feedback feedback_;
  std::unique_ptr<ProductsController> controller_;
};

TEST_F(CatalogRealBoxesTest, SavingAPictureTwiceLeavesOnlyTheLatestFile) {
  ProductsController& c = start();
  ProductValues v = cheese();
  v.imagePath = croppedPicture("cropped_a.png", Qt::red);
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
  const Item first = c.products().front();
  ASSERT_TRUE(first.imagePath);
  EXPECT_EQ(filesOf(first.id), QStringList{fileName(first.imagePath)});

  // Saved again untouched: copied under a new name, the old file gone.
  ProductValues again = v;
  again.imagePath = QString::fromStdString(*first.imagePath);
  ASSERT_TRUE(awaitTask(c.saveProduct(first, again)));
  const Item second = storedItem(first.id);
  ASSERT_TRUE(second.imagePath);
  EXPECT_NE(second.imagePath, first.imagePath);
  EXPECT_EQ(filesOf(first.id), QStringList{fileName(second.imagePath)});
  EXPECT_EQ(QImage(StorageService::resolvePath(QString::fromStdString(*second.imagePath)))
                .pixelColor(1, 1),
            QColor(Qt::red));
}

TEST_F(CatalogRealBoxesTest, FailedStoreKeepsTheOldPictureAndDeletesTheNewFile) {
  // The write fails outright, or a sale lands between every read and its
  // write until the save gives up.
  for (const bool conflicts : {false, true}) {
    ProductsController& c = start();
    ProductValues v = cheese();
    v.imagePath = croppedPicture("cropped_a.png", Qt::red);
    ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
    const Item before = c.products().front();

    int reads = 0;
    ProductRecords failing = dataProductRecords();
    if (conflicts) {
      failing.read = [&](std::string id) -> QCoro::Task<std::optional<vorn::Map>> {
        std::optional<vorn::Map> read = co_await OfflineDB::get("items", id);
        ++reads;
        const Item held = *co_await ItemRepository::getById(id);
        co_await ItemRepository::save(held.copyWith(100 - reads, now()));
        co_return read;
      };
    } else {
      failing.write = [](std::vector<RecordWrite>) -> QCoro::Task<void> {
        throw std::runtime_error("disk full");
        co_return;
      };
    }
    ProductsController& broken = start(failing);
    ProductValues change = v;
    change.name = "Queijo Prato";
    change.imagePath = croppedPicture("cropped_b.png", Qt::blue);
    EXPECT_FALSE(awaitTask(broken.saveProduct(before, change))) << conflicts;
    EXPECT_EQ(feedback_.shown.back(), testing::said("error", "common.error_occurred"));
    EXPECT_EQ(reads, conflicts ? kMaxProductWriteAttempts : 0);
    const Item after = storedItem(before.id);
    EXPECT_EQ(after.name, "Queijo");
    EXPECT_EQ(after.imagePath, before.imagePath);
    EXPECT_EQ(after.stock, conflicts ? 100 - kMaxProductWriteAttempts : 10);
    EXPECT_EQ(filesOf(before.id), QStringList{fileName(before.imagePath)});
  }
}

TEST_F(CatalogRealBoxesTest, ASaleStoredBetweenTheReadAndTheWriteKeepsItsStock) {
  ProductsController& c = start();
  ProductValues v = cheese();
  v.imagePath = croppedPicture("cropped_a.png", Qt::red);
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
  const Item loaded = c.products().front();  // the page's copy: 10

  // Another PC sells 3 right after the editor read the product, once.
  int reads = 0;
  ProductRecords racing = dataProductRecords();
  racing.read = [&](std::string id) -> QCoro::Task<std::optional<vorn::Map>> {
    std::optional<vorn::Map> read = co_await OfflineDB::get("items", id);
    if (++reads == 1) {
      const Item stored = *co_await ItemRepository::getById(id);
      co_await ItemRepository::save(stored.copyWith(7, now()));
    }
    co_return read;
  };
  ProductsController& editor = start(racing);
  ProductValues change = v;
  change.name = "Queijo Minas";
  change.imagePath = QString::fromStdString(*loaded.imagePath);
  ASSERT_TRUE(awaitTask(editor.saveProduct(loaded, change)));
  EXPECT_EQ(reads, 2);
  const Item after = storedItem(loaded.id);
  EXPECT_EQ(after.name, "Queijo Minas");
  EXPECT_EQ(after.stock, 7);
  // The picture was copied once and the previous file deleted after the
  // store.
  ASSERT_TRUE(after.imagePath);
  EXPECT_NE(after.imagePath, loaded.imagePath);
  EXPECT_EQ(filesOf(loaded.id), QStringList{fileName(after.imagePath)});
}

TEST_F(CatalogRealBoxesTest, RemovedPictureIsDeletedOnlyAfterTheProductIsStored) {
  ProductsController& c = start();
  ProductValues v = cheese();
  v.imagePath = croppedPicture("cropped_a.png", Qt::green);
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
  const Item before = c.products().front();
  const QString file = StorageService::resolvePath(QString::fromStdString(*before.imagePath));

  bool fileThereWhileStoring = false;
  ProductRecords watching = dataProductRecords();
  watching.write = [&](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
    fileThereWhileStoring = QFile::exists(file);
    co_await OfflineDB::write(std::move(writes));
  };
  ProductsController& w = start(watching);
  ProductValues removed = v;
  removed.imagePath = std::nullopt;
  removed.imageRemoved = true;
  ASSERT_TRUE(awaitTask(w.saveProduct(before, removed)));
  EXPECT_TRUE(fileThereWhileStoring);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_EQ(storedItem(before.id).imagePath, std::nullopt);
}

TEST_F(CatalogRealBoxesTest, AnEditAfterASaleKeepsTheSalesStock) {
  ProductsController& c = start();
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, cheese())));
  const Item loaded = c.products().front();  // the page's copy: 10
  ASSERT_EQ(loaded.stock, 10);
  // Checkout on another PC sells 3.
  awaitTask(ItemRepository::save(loaded.copyWith(7, now())));

  c.form()->openFor(loaded);
  c.form()->name()->setText(QStringLiteral("Queijo Minas"));
  ASSERT_TRUE(awaitTask(c.form()->submit()));
  const Item after = storedItem(loaded.id);
  EXPECT_EQ(after.name, "Queijo Minas");
  EXPECT_EQ(after.stock, 7);
}

TEST_F(CatalogRealBoxesTest, DeletingAProductRemovesItsPictureFolder) {
  ProductsController& c = start();
  ProductValues v = cheese();
  v.imagePath = croppedPicture("cropped_a.png", Qt::red);
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));
  const std::string id = c.products().front().id;
  ASSERT_EQ(filesOf(id).size(), 1);
  awaitTask(c.deleteProduct(id));
  EXPECT_EQ(feedback_.shown.back(), testing::said("success", "product.deleted.success"));
  EXPECT_FALSE(QDir(root() + QStringLiteral("/images/products/") + QString::fromStdString(id))
                   .exists());
  EXPECT_EQ(awaitTask(ItemRepository::getById(id)), std::nullopt);
}

TEST_F(CatalogRealBoxesTest, DeletingACategoryLeavesItsProductsCategoryId) {
  CategoriesController categories(&session_, dataCategoryRecords(), feedback_.page());
  categories.onStart();
  ASSERT_TRUE(awaitTask(categories.saveCategory(4278868735, std::nullopt, QStringLiteral("Frios"))));
  const std::string categoryId = categories.categories().front().id;
  ProductsController& c = start();
  ProductValues v = cheese();
  v.categoryId = categoryId;
  ASSERT_TRUE(awaitTask(c.saveProduct(std::nullopt, v)));

  awaitTask(categories.deleteCategory(categoryId));
  EXPECT_EQ(categories.count(), 0);
  awaitTask(c.load());
  ASSERT_EQ(c.count(), 1);
  EXPECT_EQ(c.products().front().categoryId, categoryId);
  EXPECT_EQ(c.rows()->value(0, "category").toString(), uncategorized());
}

}  // namespace
}  // namespace sorvanta
