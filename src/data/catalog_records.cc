#include "data/catalog_records.h"

#include "data/record_fields.h"

namespace sorvanta {

// ---- Item ----

namespace {

// The image path and the unit are not in the text form. No unit when the
// key is absent or null; any other value that names no unit reads as kg.
constexpr auto kItemFields = recordFields<Item>(
    "Item",
    field("id", &Item::id, read::text),
    field("storeId", &Item::storeId, read::text),
    field("name", &Item::name, read::text),
    field("colorInt", &Item::colorInt, read::optionalInteger),
    field("imagePath", &Item::imagePath, read::optionalText).mapOnly(),
    field("categoryId", &Item::categoryId, read::optionalText),
    field("description", &Item::description, read::optionalText),
    field("sku", &Item::sku, read::optionalText),
    field("barcode", &Item::barcode, read::optionalText),
    field("price", &Item::price, read::number),
    field("cost", &Item::cost, read::number),
    field("stock", &Item::stock, read::integerOr(0)),
    field("trackStock", &Item::trackStock, read::boolean),
    field("soldBy", &Item::soldBy, read::enumOr(SoldBy::each)),
    field("unitDisplay", &Item::unitDisplay, read::optionalEnumOr(UnitDisplay::kg)).mapOnly(),
    field("isActive", &Item::isActive, read::boolean),
    field("isFavorite", &Item::isFavorite, read::booleanOr(false)),
    field("synced", &Item::synced, read::boolean),
    field("createdAt", &Item::createdAt, read::date),
    field("updatedAt", &Item::updatedAt, read::optionalDate));

}  // namespace

SORVANTA_RECORD_FORMS(Item, kItemFields)

Item Item::copyWith(int64_t newStock, Instant newUpdatedAt, const ItemChanges& changes) const {
  Item copy = *this;
  copy.stock = newStock;
  copy.updatedAt = newUpdatedAt;
  copy.synced = false;
  if (changes.name) copy.name = *changes.name;
  if (changes.description) copy.description = changes.description;
  if (changes.categoryId) copy.categoryId = changes.categoryId;
  if (changes.sku) copy.sku = changes.sku;
  if (changes.barcode) copy.barcode = changes.barcode;
  if (changes.price) copy.price = *changes.price;
  if (changes.cost) copy.cost = *changes.cost;
  if (changes.trackStock) copy.trackStock = *changes.trackStock;
  if (changes.soldBy) copy.soldBy = *changes.soldBy;
  if (changes.unitDisplay) copy.unitDisplay = changes.unitDisplay;
  return copy;
}

std::optional<uint32_t> Item::color() const {
  if (!colorInt) return std::nullopt;
  return static_cast<uint32_t>(*colorInt);
}

// ---- Category ----

namespace {

constexpr auto kCategoryFields = recordFields<Category>(
    "Category",
    field("id", &Category::id, read::text),
    field("storeId", &Category::storeId, read::text),
    field("name", &Category::name, read::text),
    field("colorInt", &Category::colorInt, read::optionalInteger),
    field("imagePath", &Category::imagePath, read::optionalText),
    field("sortOrder", &Category::sortOrder, read::integerOr(0)),
    field("synced", &Category::synced, read::boolean),
    field("createdAt", &Category::createdAt, read::date),
    field("updatedAt", &Category::updatedAt, read::optionalDate));

}  // namespace

SORVANTA_RECORD_FORMS(Category, kCategoryFields)

// ---- Customer ----

namespace {

constexpr auto kCustomerFields = recordFields<Customer>(
    "Customer",
    field("id", &Customer::id, read::text),
    field("storeId", &Customer::storeId, read::text),
    field("name", &Customer::name, read::text),
    field("email", &Customer::email, read::optionalText),
    field("phone", &Customer::phone, read::optionalText),
    field("address", &Customer::address, read::optionalText),
    field("city", &Customer::city, read::optionalText),
    field("state", &Customer::state, read::optionalText),
    field("country", &Customer::country, read::optionalText),
    field("postalCode", &Customer::postalCode, read::optionalText),
    field("notes", &Customer::notes, read::optionalText),
    field("synced", &Customer::synced, read::boolean),
    field("createdAt", &Customer::createdAt, read::date),
    field("updatedAt", &Customer::updatedAt, read::optionalDate));

}  // namespace

SORVANTA_RECORD_FORMS(Customer, kCustomerFields)

// ---- Inventory ----

namespace {

constexpr auto kInventoryFields = recordFields<Inventory>(
    "Inventory",
    field("id", &Inventory::id, read::text),
    field("storeId", &Inventory::storeId, read::text),
    field("itemId", &Inventory::itemId, read::text),
    field("itemName", &Inventory::itemName, read::text),
    field("quantity", &Inventory::quantity, read::integer),
    field("type", &Inventory::type, read::enumOr(InventoryType::adjustment)),
    field("reason", &Inventory::reason, read::enumOr(InventoryReason::other)),
    field("reference", &Inventory::reference, read::optionalText),
    field("notes", &Inventory::notes, read::optionalText),
    field("userId", &Inventory::userId, read::text),
    field("userName", &Inventory::userName, read::text),
    field("synced", &Inventory::synced, read::boolean),
    field("createdAt", &Inventory::createdAt, read::date));

}  // namespace

SORVANTA_RECORD_FORMS(Inventory, kInventoryFields)

}  // namespace sorvanta
