#include "data/catalog_records.h"

#include "record_test_support.h"

namespace sorvanta {
namespace {

using testing::expectFailures;
using testing::expectMapForms;
using testing::local;
using testing::mapForm;
using testing::with;
using testing::without;

class CatalogRecordsTest : public testing::RecordsTest {
 protected:
  Item coffee() const {
    return Item{
        .id = "it1",
        .storeId = "st1",
        .name = "Coffee beans",
        .colorInt = 0xFF0A5AFF,
        .imagePath = "images/products/it1/a.png",
        .categoryId = "ca1",
        .description = std::nullopt,
        .sku = "CB-1",
        .barcode = std::nullopt,
        .price = 50.0,
        .cost = 12.5,
        .stock = 750,
        .trackStock = true,
        .soldBy = SoldBy::fraction,
        .unitDisplay = UnitDisplay::kg,
        .isActive = true,
        .isFavorite = false,
        .synced = false,
        .createdAt = local(2024, 3, 5, 14, 30, 0),
        .updatedAt = local(2024, 3, 6, 9, 5, 7, 123250),
    };
  }
};

TEST_F(CatalogRecordsTest, MapFormsAreExactAndReadBack) {
  Item plain{.id = "it2", .storeId = "st1", .name = "Tea", .price = 3.0, .cost = 1.0,
             .createdAt = local(2024, 3, 5, 8, 0, 0)};
  Category drinks{.id = "ca1", .storeId = "st1", .name = "Drinks", .colorInt = 4283215696,
                  .sortOrder = 2, .createdAt = local(2024, 1, 31, 23, 59, 59, 999000)};
  Customer ana{.id = "cu1", .storeId = "st1", .name = "Ana", .phone = "+55 11 5555-0100",
               .createdAt = local(2024, 3, 5, 14, 30, 0)};
  Inventory sold{.id = "in1", .storeId = "st1", .itemId = "it1", .itemName = "Coffee beans",
                 .quantity = -250, .type = InventoryType::stockOut,
                 .reason = InventoryReason::sale, .reference = "sa1", .userId = "us1",
                 .userName = "Bia", .createdAt = local(2024, 3, 5, 14, 30, 0)};

  expectMapForms({
      mapForm("item", coffee(),
              R"({"id":"it1","storeId":"st1","name":"Coffee beans","colorInt":4278868735,)"
              R"("imagePath":"images/products/it1/a.png","categoryId":"ca1","description":null,)"
              R"("sku":"CB-1","barcode":null,"price":50.0,"cost":12.5,"stock":750,)"
              R"("trackStock":true,"soldBy":"fraction","unitDisplay":"kg","isActive":true,)"
              R"("isFavorite":false,"synced":false,"createdAt":"2024-03-05T14:30:00.000",)"
              R"("updatedAt":"2024-03-06T09:05:07.123250"})"),
      mapForm("item without optionals", plain,
              R"({"id":"it2","storeId":"st1","name":"Tea","colorInt":null,"imagePath":null,)"
              R"("categoryId":null,"description":null,"sku":null,"barcode":null,"price":3.0,)"
              R"("cost":1.0,"stock":0,"trackStock":false,"soldBy":"each","unitDisplay":null,)"
              R"("isActive":true,"isFavorite":false,"synced":false,)"
              R"("createdAt":"2024-03-05T08:00:00.000","updatedAt":null})"),
      mapForm("category", drinks,
              R"({"id":"ca1","storeId":"st1","name":"Drinks","colorInt":4283215696,)"
              R"("imagePath":null,"sortOrder":2,"synced":false,)"
              R"("createdAt":"2024-01-31T23:59:59.999","updatedAt":null})"),
      mapForm("customer", ana,
              R"({"id":"cu1","storeId":"st1","name":"Ana","email":null,)"
              R"("phone":"+55 11 5555-0100","address":null,"city":null,"state":null,)"
              R"("country":null,"postalCode":null,"notes":null,"synced":false,)"
              R"("createdAt":"2024-03-05T14:30:00.000","updatedAt":null})"),
      mapForm("inventory", sold,
              R"({"id":"in1","storeId":"st1","itemId":"it1","itemName":"Coffee beans",)"
              R"("quantity":-250,"type":"stockOut","reason":"sale","reference":"sa1",)"
              R"("notes":null,"userId":"us1","userName":"Bia","synced":false,)"
              R"("createdAt":"2024-03-05T14:30:00.000"})"),
  });
}

TEST_F(CatalogRecordsTest, AbsentFieldsAndUnknownNamesTakeTheirDefaults) {
  vorn::Map map = without(without(without(coffee().toJson(), "stock"), "isFavorite"), "unitDisplay");
  map = with(std::move(map), "price", int64_t{12});
  map = with(std::move(map), "soldBy", "Fraction");
  Item item = Item::fromJson(map);
  EXPECT_EQ(item.stock, 0);
  EXPECT_FALSE(item.isFavorite);
  EXPECT_EQ(item.unitDisplay, std::nullopt);
  EXPECT_EQ(item.soldBy, SoldBy::each);
  EXPECT_EQ(item.price, 12.0);
  EXPECT_TRUE(item.toJson().find("price")->isDouble());

  EXPECT_EQ(Item::fromJson(with(map, "unitDisplay", "pound")).unitDisplay, UnitDisplay::kg);
  EXPECT_EQ(Item::fromJson(with(map, "unitDisplay", int64_t{2})).unitDisplay, UnitDisplay::kg);
  EXPECT_EQ(Item::fromJson(with(map, "unitDisplay", "liter")).unitDisplay, UnitDisplay::liter);

  Category drinks{.id = "ca1", .storeId = "st1", .name = "Drinks", .createdAt = local(2024, 3, 5)};
  EXPECT_EQ(Category::fromJson(without(drinks.toJson(), "sortOrder")).sortOrder, 0);

  Inventory move{.id = "in1", .storeId = "st1", .itemId = "it1", .itemName = "Tea",
                 .quantity = 3, .userId = "us1", .userName = "Bia", .createdAt = local(2024, 3, 5)};
  Inventory odd = Inventory::fromJson(
      with(with(move.toJson(), "type", "restock"), "reason", vorn::Value()));
  EXPECT_EQ(odd.type, InventoryType::adjustment);
  EXPECT_EQ(odd.reason, InventoryReason::other);
}

TEST_F(CatalogRecordsTest, FromJsonRejectsMissingKeysAndWrongKinds) {
  const vorn::Map item = coffee().toJson();
  const vorn::Map category =
      Category{.id = "c", .storeId = "s", .name = "n", .createdAt = local(2024, 3, 5)}.toJson();
  const vorn::Map inventory = Inventory{.id = "i", .storeId = "s", .itemId = "t", .itemName = "n",
                                        .userId = "u", .userName = "v",
                                        .createdAt = local(2024, 3, 5)}
                                  .toJson();
  expectFailures({
      {"missing name", [&] { Item::fromJson(without(item, "name")); },
       R"(Item: "name" is missing)"},
      {"null id", [&] { Item::fromJson(with(item, "id", vorn::Value())); },
       R"(Item: "id" must be a text, found none)"},
      {"price as text", [&] { Item::fromJson(with(item, "price", "12")); },
       R"(Item: "price" must be a number, found a text)"},
      {"stock as real", [&] { Item::fromJson(with(item, "stock", 1.0)); },
       R"(Item: "stock" must be an integer or none, found a real number)"},
      {"colorInt as real", [&] { Item::fromJson(with(item, "colorInt", 4.0)); },
       R"(Item: "colorInt" must be an integer or none, found a real number)"},
      {"trackStock as text", [&] { Item::fromJson(with(item, "trackStock", "true")); },
       R"(Item: "trackStock" must be a boolean, found a text)"},
      {"createdAt not a date", [&] { Item::fromJson(with(item, "createdAt", "yesterday")); },
       R"(Item: "createdAt" must be an ISO 8601 date text, found a text)"},
      {"createdAt as integer", [&] { Item::fromJson(with(item, "createdAt", int64_t{0})); },
       R"(Item: "createdAt" must be an ISO 8601 date text, found an integer)"},
      {"category sortOrder as real", [&] { Category::fromJson(with(category, "sortOrder", 1.0)); },
       R"(Category: "sortOrder" must be an integer or none, found a real number)"},
      {"customer missing synced", [&] { Customer::fromJson(without(
                                            Customer{.id = "c", .storeId = "s", .name = "n"}.toJson(),
                                            "synced")); },
       R"(Customer: "synced" is missing)"},
      {"inventory quantity as real", [&] { Inventory::fromJson(with(inventory, "quantity", 2.0)); },
       R"(Inventory: "quantity" must be an integer, found a real number)"},
  });
}

TEST_F(CatalogRecordsTest, TextForms) {
  EXPECT_EQ(coffee().toString(),
            "Item(id: it1, storeId: st1, name: Coffee beans, colorInt: 4278868735, "
            "categoryId: ca1, description: null, sku: CB-1, barcode: null, price: 50.0, "
            "cost: 12.5, stock: 750, trackStock: true, soldBy: SoldBy.fraction, isActive: true, "
            "isFavorite: false, synced: false, createdAt: 2024-03-05 14:30:00.000, "
            "updatedAt: 2024-03-06 09:05:07.123250)");
  Category drinks{.id = "ca1", .storeId = "st1", .name = "Drinks", .sortOrder = 1,
                  .createdAt = local(2024, 3, 5)};
  EXPECT_EQ(drinks.toString(),
            "Category(id: ca1, storeId: st1, name: Drinks, colorInt: null, imagePath: null, "
            "sortOrder: 1, synced: false, createdAt: 2024-03-05 00:00:00.000, updatedAt: null)");
  Customer ana{.id = "cu1", .storeId = "st1", .name = "Ana", .city = "Recife",
               .createdAt = local(2024, 3, 5)};
  EXPECT_EQ(ana.toString(),
            "Customer(id: cu1, storeId: st1, name: Ana, email: null, phone: null, address: null, "
            "city: Recife, state: null, country: null, postalCode: null, notes: null, "
            "synced: false, createdAt: 2024-03-05 00:00:00.000, updatedAt: null)");
  Inventory in{.id = "in1", .storeId = "st1", .itemId = "it1", .itemName = "Tea", .quantity = 5,
               .type = InventoryType::stockIn, .reason = InventoryReason::purchase,
               .userId = "us1", .userName = "Bia", .createdAt = local(2024, 3, 5)};
  EXPECT_EQ(in.toString(),
            "Inventory(id: in1, storeId: st1, itemId: it1, itemName: Tea, quantity: 5, "
            "type: InventoryType.stockIn, reason: InventoryReason.purchase, reference: null, "
            "notes: null, userId: us1, userName: Bia, synced: false, "
            "createdAt: 2024-03-05 00:00:00.000)");
}

TEST_F(CatalogRecordsTest, CopyWithReplacesOnlyWhatIsGivenAndClearsSynced) {
  Item original = coffee();
  original.synced = true;
  Instant later = local(2024, 4, 1, 10, 0, 0);

  Item stockOnly = original.copyWith(1000, later);
  Item expected = original;
  expected.stock = 1000;
  expected.updatedAt = later;
  expected.synced = false;
  EXPECT_EQ(stockOnly, expected);

  Item changed = original.copyWith(
      5, later, {.name = "Decaf", .description = "Swiss water", .price = 55.0,
                 .soldBy = SoldBy::each, .unitDisplay = UnitDisplay::unit});
  expected.stock = 5;
  expected.name = "Decaf";
  expected.description = "Swiss water";
  expected.price = 55.0;
  expected.soldBy = SoldBy::each;
  expected.unitDisplay = UnitDisplay::unit;
  EXPECT_EQ(changed, expected);

  // A stored copy reads back with its update time.
  EXPECT_EQ(Item::fromJson(changed.toJson()).updatedAt, later);
}

TEST_F(CatalogRecordsTest, ColorIsTheUnsignedArgbValue) {
  EXPECT_EQ(coffee().color(), 0xFF0A5AFFu);
  Item none = coffee();
  none.colorInt.reset();
  EXPECT_EQ(none.color(), std::nullopt);
}

}  // namespace
}  // namespace sorvanta
