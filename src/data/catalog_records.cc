#include "data/catalog_records.h"

#include "data/field_reader.h"
#include "data/record_forms.h"

namespace sorvanta {

// ---- Item ----

Item Item::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Item");
  Item item{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .name = r.text("name"),
      .colorInt = r.optionalInteger("colorInt"),
      .imagePath = r.optionalText("imagePath"),
      .categoryId = r.optionalText("categoryId"),
      .description = r.optionalText("description"),
      .sku = r.optionalText("sku"),
      .barcode = r.optionalText("barcode"),
      .price = r.number("price"),
      .cost = r.number("cost"),
      .stock = r.integerOr("stock", 0),
      .trackStock = r.boolean("trackStock"),
      .soldBy = r.enumOr("soldBy", SoldBy::each),
      .unitDisplay = std::nullopt,
      .isActive = r.boolean("isActive"),
      .isFavorite = r.booleanOr("isFavorite", false),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
  // No unit when the key is absent or null; any other value that names no
  // unit reads as kg.
  if (r.find("unitDisplay")) item.unitDisplay = r.enumOr("unitDisplay", UnitDisplay::kg);
  return item;
}

vorn::Map Item::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("colorInt", colorInt)
      .add("imagePath", imagePath)
      .add("categoryId", categoryId)
      .add("description", description)
      .add("sku", sku)
      .add("barcode", barcode)
      .add("price", price)
      .add("cost", cost)
      .add("stock", stock)
      .add("trackStock", trackStock)
      .add("soldBy", soldBy)
      .add("unitDisplay", unitDisplay)
      .add("isActive", isActive)
      .add("isFavorite", isFavorite)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string Item::toString() const {
  return TextForm("Item")
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("colorInt", colorInt)
      .add("categoryId", categoryId)
      .add("description", description)
      .add("sku", sku)
      .add("barcode", barcode)
      .add("price", price)
      .add("cost", cost)
      .add("stock", stock)
      .add("trackStock", trackStock)
      .add("soldBy", soldBy)
      .add("isActive", isActive)
      .add("isFavorite", isFavorite)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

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

Category Category::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Category");
  return Category{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .name = r.text("name"),
      .colorInt = r.optionalInteger("colorInt"),
      .imagePath = r.optionalText("imagePath"),
      .sortOrder = r.integerOr("sortOrder", 0),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map Category::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("colorInt", colorInt)
      .add("imagePath", imagePath)
      .add("sortOrder", sortOrder)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string Category::toString() const {
  return TextForm("Category")
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("colorInt", colorInt)
      .add("imagePath", imagePath)
      .add("sortOrder", sortOrder)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

// ---- Customer ----

Customer Customer::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Customer");
  return Customer{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .name = r.text("name"),
      .email = r.optionalText("email"),
      .phone = r.optionalText("phone"),
      .address = r.optionalText("address"),
      .city = r.optionalText("city"),
      .state = r.optionalText("state"),
      .country = r.optionalText("country"),
      .postalCode = r.optionalText("postalCode"),
      .notes = r.optionalText("notes"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map Customer::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("email", email)
      .add("phone", phone)
      .add("address", address)
      .add("city", city)
      .add("state", state)
      .add("country", country)
      .add("postalCode", postalCode)
      .add("notes", notes)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string Customer::toString() const {
  return TextForm("Customer")
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("email", email)
      .add("phone", phone)
      .add("address", address)
      .add("city", city)
      .add("state", state)
      .add("country", country)
      .add("postalCode", postalCode)
      .add("notes", notes)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

// ---- Inventory ----

Inventory Inventory::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Inventory");
  return Inventory{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .itemId = r.text("itemId"),
      .itemName = r.text("itemName"),
      .quantity = r.integer("quantity"),
      .type = r.enumOr("type", InventoryType::adjustment),
      .reason = r.enumOr("reason", InventoryReason::other),
      .reference = r.optionalText("reference"),
      .notes = r.optionalText("notes"),
      .userId = r.text("userId"),
      .userName = r.text("userName"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
  };
}

vorn::Map Inventory::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("itemId", itemId)
      .add("itemName", itemName)
      .add("quantity", quantity)
      .add("type", type)
      .add("reason", reason)
      .add("reference", reference)
      .add("notes", notes)
      .add("userId", userId)
      .add("userName", userName)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .take();
}

std::string Inventory::toString() const {
  return TextForm("Inventory")
      .add("id", id)
      .add("storeId", storeId)
      .add("itemId", itemId)
      .add("itemName", itemName)
      .add("quantity", quantity)
      .add("type", type)
      .add("reason", reason)
      .add("reference", reference)
      .add("notes", notes)
      .add("userId", userId)
      .add("userName", userName)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .str();
}

}  // namespace sorvanta
