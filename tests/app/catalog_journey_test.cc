// The catalogue through the real window, on real boxes in a temporary HOME:
// categories made, recoloured and dragged into a new order that outlives
// the page's controllers; a product sold by the item and one sold by
// weight with a cropped picture, edited, searched for and deleted after a
// confirmation; then the counter's grid showing them. In Portuguese a
// comma is the decimal point of a price and of a weighed stock-out.
//
// With SORVANTA_SHOTS_DIR set, the journey saves screenshots of both pages,
// the editors (new, edited, refused) and the colour row, at 1366 x 768 and
// 1024 x 700, in the light and the dark theme (run under Xvfb with the xcb
// platform for faithful pictures).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <QCoroTask>
#include <algorithm>
#include <memory>

#include "app/app_shell.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/controller_registry.h"
#include "app/core/file_dialog_service.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"
#include "app/data_wiring.h"
#include "app/journey/journey_app.h"
#include "app/journey/journey_fixtures.h"
#include "app/journey/journey_window.h"
#include "catalog/categories_controller.h"
#include "catalog/category_order.h"
#include "catalog/products_controller.h"
#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "data/storage_service.h"
#include "inventory/inventory_controller.h"
#include "pos/pos_controller.h"

namespace sorvanta::catalog_journey {
namespace {

constexpr int kWaitMs = 5000;

class Harness : public testing::JourneyApp {
 public:
  static Harness& get() {
    if (!instance_) instance_ = new Harness;
    return *instance_;
  }
  static void shutdown() {
    if (!instance_) return;
    FileDialogService::instance().setAnswerer({});
    instance_->close();
  }

  QString picture() const { return home() + QStringLiteral("/bread.png"); }

  // The content of the dialog (a popup) of that name once it is open.
  QQuickItem* dialog(const char* name) {
    QObject* popup = nullptr;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          popup = findObject(window().window()->contentItem(), QString::fromLatin1(name));
          return popup && popup->property("opened").toBool();
        },
        kWaitMs))
        << name;
    return popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr;
  }
  bool dialogOpen(const char* name) {
    QObject* popup = findObject(window().window()->contentItem(), QString::fromLatin1(name));
    return popup && popup->property("visible").toBool();
  }
  static QObject* findObject(QObject* object, const QString& name) {
    if (!object) return nullptr;
    if (object->objectName() == name) return object;
    for (QObject* child : object->children()) {
      if (QObject* found = findObject(child, name)) return found;
    }
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
      for (QQuickItem* child : item->childItems()) {
        if (child->parent() == object) continue;
        if (QObject* found = findObject(child, name)) return found;
      }
    }
    return nullptr;
  }
  void waitQuiet() {
    ASSERT_TRUE(QTest::qWaitFor([] { return !NotificationCenter::instance().active(); }, 10000));
  }

 private:
  Harness() : JourneyApp(kWaitMs, /*settleMs=*/400) {
    QCoro::waitFor(saveFixture());
    // A snackbar's second lasts 300 ms: the journey waits less for them.
    NotificationCenter::instance().setTiming(150, 300);
    // A photo as a camera leaves it: wider than high, larger than 400.
    QImage photo(900, 600, QImage::Format_RGB32);
    photo.fill(QColor(0xE0, 0xA0, 0x40));
    for (int y = 150; y < 450; ++y) {
      for (int x = 300; x < 600; ++x) photo.setPixelColor(x, y, QColor(0x8B, 0x45, 0x13));
    }
    photo.save(picture(), "PNG");
    const QString path = picture();
    FileDialogService::instance().setAnswerer(
        [path](const FileDialogRequest&) { return std::optional<QString>(path); });
  }

  // The store, its owner (PIN 1234) and her open shift on a terminal, so
  // the counter shows its grid.
  static QCoro::Task<void> saveFixture() {
    const testing::StoreAndOwner fixture = co_await testing::saveStoreAndOwner();
    POSDevice terminal;
    terminal.id = generateId();
    terminal.name = "Caixa 1";
    terminal.storeId = fixture.store.id;
    terminal.createdAt = now();
    co_await POSDeviceRepository::save(terminal);
    CashRegister shift;
    shift.id = generateId();
    shift.storeId = fixture.store.id;
    shift.posId = terminal.id;
    shift.posName = terminal.name;
    shift.userId = fixture.owner.id;
    shift.userName = fixture.owner.name;
    shift.initialCash = 100;
    shift.openedAt = now();
    co_await ShiftRepository::save(shift);
  }

  static inline Harness* instance_ = nullptr;
};

const ::testing::Environment* const kEnvironment = ::testing::AddGlobalTestEnvironment(
    new testing::ShutdownAfterTests<&Harness::shutdown>);

std::vector<std::string> storedCategoryNames() {
  std::vector<std::string> names;
  for (const Category& c : sortedCategories(QCoro::waitFor(CategoryRepository::getAll()))) {
    names.push_back(c.name);
  }
  return names;
}

// Holds the card at `from` until it lifts, drags it over the card at `to`
// and drops it there.
void dragCard(Harness& h, int from, int to) {
  QQuickWindow* window = h.window().window();
  QQuickItem* grid = h.find("categoryGrid");
  QQuickItem* source = h.find(("reorderCell_" + std::to_string(from)).c_str(), grid);
  QQuickItem* target = h.find(("reorderCell_" + std::to_string(to)).c_str(), grid);
  ASSERT_TRUE(source && target);
  // Pressed beside the buttons, on the card's icon.
  const QPoint start = source->mapToScene(QPointF(30, source->height() / 2)).toPoint();
  const QPoint end = target->mapToScene(QPointF(30, target->height() / 2)).toPoint();
  QTest::mousePress(window, Qt::LeftButton, {}, start);
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("dragging").toBool(); }, kWaitMs));
  for (int step = 1; step <= 10; ++step) {
    QTest::mouseMove(window, start + (end - start) * step / 10);
    QTest::qWait(20);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return grid->property("dropIndex").toInt() == to; }, kWaitMs));
  QTest::mouseRelease(window, Qt::LeftButton, {}, end);
}

// Scrolls the lists and forms around `name`, as the wheel would, until it
// is in view, then clicks it.
void clickInForm(Harness& h, const char* name, QQuickItem* in) {
  QQuickItem* item = nullptr;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (item = h.find(name, in)) && item->isVisible(); },
                              kWaitMs))
      << name;
  for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
    if (!p->inherits("QQuickFlickable")) continue;
    auto* content = p->property("contentItem").value<QQuickItem*>();
    const QPointF at = item->mapToItem(content, QPointF(0, 0));
    const struct {
      qreal at, size, view, content;
      const char* position;
    } axes[] = {
        {at.y(), item->height(), p->height(), p->property("contentHeight").toReal(), "contentY"},
        {at.x(), item->width(), p->width(), p->property("contentWidth").toReal(), "contentX"},
    };
    for (const auto& a : axes) {
      const qreal now = p->property(a.position).toReal();
      if (a.at >= now && a.at + a.size <= now + a.view) continue;
      const qreal most = std::max<qreal>(0, a.content - a.view);
      p->setProperty(a.position, std::clamp<qreal>(a.at - a.view / 3, 0, most));
      QTest::qWait(50);
    }
  }
  h.window().clickItem(item);
}

// The table's row of that product.
QQuickItem* productRow(Harness& h, const std::string& id) {
  QQuickItem* found = nullptr;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        QQuickItem* rows = h.find("productRows");
        if (!rows) return false;
        auto* content = rows->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : content->childItems()) {
          if (row->isVisible() && row->property("productId").toString() == QString::fromStdString(id)) {
            found = row;
            return true;
          }
        }
        return false;
      },
      kWaitMs))
      << id;
  return found;
}

void typeInto(Harness& h, const char* field, const char* text, QQuickItem* in) {
  clickInForm(h, field, in);
  h.window().typeText(text);
}

TEST(CatalogJourney, CategoriesProductsAndTheCounterGrid) {
  Harness& h = Harness::get();
  h.signIn("1234");

  // Categories.
  h.open("nav.categories", "categoriesPage");
  ASSERT_TRUE(h.waitShown("categoriesEmpty"));
  h.shoot("categories_empty");
  for (const char* name : {"Bebidas", "Padaria", "Frios"}) {
    h.click("createCategoryButton");
    QQuickItem* dialog = h.dialog("categoryFormDialog");
    ASSERT_NE(dialog, nullptr);
    if (std::string(name) == "Bebidas") {
      h.click("saveButton", dialog);  // no name: refused
      ASSERT_TRUE(QTest::qWaitFor(
          [&] {
            auto* c = ControllerRegistry::instance().find<CategoriesController>();
            return !c->form()->name()->error().isEmpty();
          },
          kWaitMs));
      h.shoot("category_editor_error");
    }
    typeInto(h, "categoryNameField", name, dialog);
    if (std::string(name) == "Padaria") {
      clickInForm(h, "swatch_1", dialog);
      h.shoot("category_editor_colours");
    }
    h.click("saveButton", dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.dialogOpen("categoryFormDialog"); }, kWaitMs));
  }
  auto* categories = ControllerRegistry::instance().find<CategoriesController>();
  ASSERT_TRUE(QTest::qWaitFor([&] { return categories->count() == 3; }, kWaitMs));
  EXPECT_EQ(storedCategoryNames(), (std::vector<std::string>{"Bebidas", "Padaria", "Frios"}));

  h.waitQuiet();
  dragCard(h, 0, 2);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return storedCategoryNames() == std::vector<std::string>{"Padaria", "Frios", "Bebidas"};
      },
      kWaitMs));

  h.click("editCategoryButton", h.find("categoryCard_1"));
  QQuickItem* edit = h.dialog("categoryFormDialog");
  h.shoot("category_editor_edit");
  clickInForm(h, "swatch_6", edit);
  h.click("saveButton", edit);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.dialogOpen("categoryFormDialog"); }, kWaitMs));
  h.waitQuiet();
  h.shoot("categories_page");

  // The order is read back from the box.
  h.open("nav.products", "productsPage");
  categories->reload();
  h.open("nav.categories", "categoriesPage");
  ASSERT_TRUE(QTest::qWaitFor([&] { return categories->count() == 3; }, kWaitMs));
  EXPECT_EQ(categories->categories()[0].name, "Padaria");
  EXPECT_EQ(categories->categories()[2].name, "Bebidas");
  EXPECT_EQ(categories->categories()[1].colorInt, 4294924066);  // #FF5722

  // A product sold by the item.
  h.open("nav.products", "productsPage");
  auto* products = ControllerRegistry::instance().find<ProductsController>();
  ASSERT_TRUE(h.waitShown("productsEmpty"));
  h.click("createProductButton");
  QQuickItem* editor = h.dialog("productFormDialog");
  h.click("saveButton", editor);  // no name, no price: refused
  ASSERT_TRUE(QTest::qWaitFor([&] { return !products->form()->price()->error().isEmpty(); },
                              kWaitMs));
  h.shoot("product_editor_errors");
  typeInto(h, "productNameField", "Agua Mineral 500ml", editor);
  typeInto(h, "priceInput", "3.5", editor);
  typeInto(h, "barcodeField", "7891000100103", editor);
  clickInForm(h, "categoryPicker", editor);
  h.click("categoryChoice_1");  // Bebidas: the picker keeps the stored order
  h.click("saveButton", editor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == 1; }, kWaitMs));
  const Item water = products->products().front();
  EXPECT_EQ(water.price, 3.5);
  EXPECT_EQ(water.categoryId, categories->categories()[2].id);
  EXPECT_EQ(water.soldBy, SoldBy::each);

  // One sold by weight, with a cropped picture.
  h.waitQuiet();
  h.click("createProductButton");
  editor = h.dialog("productFormDialog");
  typeInto(h, "productNameField", "Queijo Minas", editor);
  clickInForm(h, "soldByPicker", editor);
  h.click("soldByChoice_1");
  ASSERT_TRUE(h.waitShown("unitPicker"));
  typeInto(h, "priceInput", "42.90", editor);
  typeInto(h, "stockInput", "2.5", editor);
  clickInForm(h, "swatch_2", editor);
  clickInForm(h, "imageTile", editor);
  QQuickItem* crop = h.dialog("cropImageDialog");
  h.click("cropDoneButton", crop);
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->form()->hasImage(); }, kWaitMs));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.dialogOpen("cropImageDialog"); }, kWaitMs));
  h.shoot("product_editor_new");
  h.click("saveButton", editor);
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == 2; }, kWaitMs));
  const Item cheese = products->products().front();
  EXPECT_EQ(cheese.stock, 2500);
  EXPECT_EQ(cheese.unitDisplay, UnitDisplay::kg);
  ASSERT_TRUE(cheese.imagePath.has_value());
  EXPECT_EQ(QImage(StorageService::resolvePath(QString::fromStdString(*cheese.imagePath))).size(),
            QSize(400, 400));

  // Edited: the price changes, the stock stays.
  h.waitQuiet();
  clickInForm(h, "editProductButton", productRow(h, cheese.id));
  editor = h.dialog("productFormDialog");
  h.shoot("product_editor_edit");
  clickInForm(h, "priceInput", editor);
  QTest::keySequence(h.window().window(), QKeySequence::SelectAll);
  h.window().typeText("45");
  h.click("saveButton", editor);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return products->count() == 2 && products->products().front().price == 45; },
      kWaitMs));
  EXPECT_EQ(products->products().front().stock, 2500);
  h.waitQuiet();
  h.shoot("products_page");

  // Searched, then the water deleted after a confirmation.
  h.click("searchInput", h.find("productSearch"));
  h.window().typeText("AGUA");
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == 1; }, kWaitMs));
  EXPECT_EQ(products->products().front().id, water.id);
  h.shoot("products_search");
  clickInForm(h, "deleteProductButton", productRow(h, water.id));
  ASSERT_TRUE(QTest::qWaitFor([] { return ConfirmDialogService::instance().open(); }, kWaitMs));
  h.shoot("product_delete_confirm");
  h.click("confirmAccept");
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == 0; }, kWaitMs));
  EXPECT_EQ(QCoro::waitFor(ItemRepository::getById(water.id)), std::nullopt);
  ASSERT_TRUE(QTest::qWaitFor([] { return !ConfirmDialogService::instance().open(); }, kWaitMs));
  ASSERT_TRUE(h.waitShown("confirmAccept", false));
  h.click("clearButton", h.find("productSearch"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == 1; }, kWaitMs));

  // The counter shows the new product with its picture, without a restart.
  h.open("nav.pos", "posPage");
  const std::string card = "product_" + cheese.id;
  if (!h.waitShown(card.c_str())) h.window().window()->grabWindow().save("/tmp/catalog_pos.png");
  ASSERT_TRUE(h.waitShown(card.c_str()));
  EXPECT_FALSE(h.find(card.c_str())->property("imageUrl").toString().isEmpty());
  EXPECT_EQ(h.find(("product_" + water.id).c_str()), nullptr);
  h.waitQuiet();
  h.shoot("pos_grid");
}

// In the Portuguese interface a shop types amounts with a comma: "2,50" is
// a price of 2.50 (not 250), "1,5" kg an opening stock of 1500 g, and
// "0,75" in a kg stock-out takes 750 g. The movement history shows the
// kilograms. A barcode another product carries is named in the editor,
// which still saves.
TEST(CatalogJourney, InPortugueseACommaIsTheDecimalPointOfPricesAndWeights) {
  Harness& h = Harness::get();
  const auto text = [&](const char* name, QObject* in) {
    QQuickItem* item = h.find(name, in);
    return item ? item->property("text").toString() : QString();
  };
  if (h.shell().router().currentRoute() != QLatin1String("/home")) h.signIn("1234");
  ASSERT_EQ(interfaceLanguage(), QStringLiteral("pt"));
  Item rice;
  rice.id = generateId();
  rice.storeId = QCoro::waitFor(StoreRepository::get())->id;
  rice.name = "Arroz Tipo 1 5kg";
  rice.barcode = "7891000100100";
  rice.price = 24.9;
  rice.stock = 10;
  rice.trackStock = true;
  rice.createdAt = now();
  QCoro::waitFor(ItemRepository::save(rice));

  h.open("nav.products", "productsPage");
  auto* products = ControllerRegistry::instance().find<ProductsController>();
  ASSERT_NE(products, nullptr);
  h.click("createProductButton");
  QQuickItem* editor = h.dialog("productFormDialog");
  typeInto(h, "productNameField", "Queijo Prato", editor);
  clickInForm(h, "soldByPicker", editor);
  h.click("soldByChoice_1");
  ASSERT_TRUE(h.waitShown("unitPicker"));  // kilograms
  typeInto(h, "priceInput", "2,50", editor);
  EXPECT_EQ(text("priceInput", editor), "2.50") << "the comma shows as the point it is read as";
  typeInto(h, "barcodeField", "7891000100100", editor);
  typeInto(h, "stockInput", "1,5", editor);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return text("barcodeWarningText", editor).contains("Arroz Tipo 1 5kg"); }, kWaitMs));
  h.shoot("product_editor_comma_shared_barcode");
  h.click("saveButton", editor);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return products->count() == 2 && products->products().front().name == "Queijo Prato"; },
      kWaitMs));
  const Item cheese = *QCoro::waitFor(ItemRepository::getById(products->products().front().id));
  EXPECT_EQ(cheese.price, 2.5);
  EXPECT_EQ(cheese.stock, 1500);
  EXPECT_EQ(cheese.unitDisplay, UnitDisplay::kg);
  EXPECT_EQ(cheese.barcode, std::optional<std::string>("7891000100100"));

  // A stock-out of 0,75 kg.
  h.waitQuiet();
  h.open("nav.inventory", "inventoryPage");
  auto* inventory = ControllerRegistry::instance().find<InventoryController>();
  ASSERT_NE(inventory, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return inventory->count() == 2 && inventory->items().front().id == cheese.id; },
      kWaitMs));
  h.click("adjustButton_0");
  QQuickItem* adjust = h.dialog("stockAdjustDialog");
  ASSERT_NE(adjust, nullptr);
  EXPECT_EQ(text("adjustCurrentStock", adjust), "Estoque Atual: 1.5 kg");
  h.click("typeChip_1", adjust);
  h.click("quantityField", adjust);
  h.window().typeText("0,75");
  EXPECT_EQ(inventory->adjustForm()->quantity()->text(), "0.75");
  EXPECT_EQ(text("newStockText", adjust), "0.75 kg");
  h.shoot("adjust_dialog_comma");
  h.click("saveButton", adjust);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QCoro::waitFor(ItemRepository::getById(cheese.id))->stock == 750; }, kWaitMs));
  const std::vector<Inventory> moved = QCoro::waitFor(InventoryRepository::byItem(cheese.id));
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].quantity, 750);
  EXPECT_EQ(moved[0].type, InventoryType::stockOut);

  // The history in kilograms.
  h.waitQuiet();
  h.click("movementsButton_0");
  QQuickItem* history = h.dialog("stockMovementsDialog");
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(h.waitShown("movement_0"));
  EXPECT_EQ(text("movementQuantity", h.find("movement_0", history)), "-0.75 kg");
  EXPECT_EQ(text("movementsStoredStock", history), "Estoque Atual: 0.75 kg");
  h.shoot("movements_dialog_kilograms");
  h.click("movementsClose", history);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !h.dialogOpen("stockMovementsDialog"); }, kWaitMs));
}

// Products enough for three pages of the products table.
constexpr int kManyProducts = 130;

TEST(CatalogJourney, ASearchOverManyProductsMakesRowsAsTheTableScrolls) {
  Harness& h = Harness::get();
  std::vector<Item> many;
  const std::string storeId = QCoro::waitFor(StoreRepository::get())->id;
  for (int i = 0; i < kManyProducts; ++i) {
    Item item;
    item.id = generateId();
    item.storeId = storeId;
    item.name = "Biscoito " + std::to_string(1000 + i);
    item.sku = "BIS-" + std::to_string(i);
    item.price = 2.5 + i % 7;
    item.stock = i % 12;
    item.trackStock = true;
    item.createdAt = now();
    many.push_back(std::move(item));
  }
  QCoro::waitFor(ItemRepository::saveAll(many));
  if (h.shell().router().currentRoute() != QLatin1String("/home")) h.signIn("1234");
  h.open("nav.products", "productsPage");
  auto* products = ControllerRegistry::instance().find<ProductsController>();
  ASSERT_NE(products, nullptr);
  h.click("searchInput", h.find("productSearch"));
  h.window().typeText("biscoito");
  // The header counts every match; the table made its first page only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return products->count() == kManyProducts; }, kWaitMs));
  EXPECT_EQ(products->rows()->count(), int(ProductTableModel::kPage));
  EXPECT_EQ(products->products().front().id, many.front().id);

  // The wheel over the table scrolls to its end, page after page.
  QQuickWindow* window = h.window().window();
  QQuickItem* table = h.find("productRows");
  ASSERT_NE(table, nullptr);
  const QPointF over = table->mapToScene(QPointF(table->width() / 2, table->height() / 2));
  // Three notches at a time, some apart, as a mouse gives them.
  ulong timestamp = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        QWheelEvent wheel(over, window->mapToGlobal(over), QPoint(), QPoint(0, -360),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setTimestamp(timestamp += 100);
        QGuiApplication::sendEvent(window, &wheel);
        QTest::qWait(20);
        if (products->rows()->count() != kManyProducts) return false;
        auto* content = table->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* row : content->childItems()) {
          if (row->isVisible() &&
              row->property("productId").toString() == QString::fromStdString(many.back().id)) {
            return true;
          }
        }
        return false;
      },
      kWaitMs * 4))
      << "rows " << products->rows()->count();
  EXPECT_FALSE(products->rows()->canFetchMore({}));
  EXPECT_EQ(products->products().back().id, many.back().id);
  h.waitQuiet();
  h.shoot("products_search_scrolled");
}

}  // namespace
}  // namespace sorvanta::catalog_journey
