// Records of the catalogue and of stock. Item is a product (kept in box
// "items"), Category lives in "categories", Customer in "customers", and
// each Inventory record is one change to a product's stock ("inventory").
//
// Plain values with public fields (designated initializers). The map,
// JSON and text forms of each record come from a single field list in its
// source file (record_fields.h), so they cannot disagree. Reading tolerates
// unknown keys, so newer PCs can add fields, but refuses a map whose
// required fields are absent or of the wrong kind (RecordTypeError, see the
// field comments). Writing emits every field in a fixed order, empty
// optionals as null, which keeps stored bytes stable. Ids are RecordId
// texts.
//
// `synced` is false on every record the application makes or changes.
#ifndef SORVANTA_DATA_CATALOG_RECORDS_H_
#define SORVANTA_DATA_CATALOG_RECORDS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "data/clock.h"
#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

// The optional new values of Item::copyWith; an unset one keeps the current
// value, so a copy never clears an optional field.
struct ItemChanges {
  std::optional<std::string> name{};
  std::optional<std::string> description{};
  std::optional<std::string> categoryId{};
  std::optional<std::string> sku{};
  std::optional<std::string> barcode{};
  std::optional<double> price{};
  std::optional<double> cost{};
  std::optional<bool> trackStock{};
  std::optional<SoldBy> soldBy{};
  std::optional<UnitDisplay> unitDisplay{};
};

// A product. toString() lists the fields below in their order, leaving out
// imagePath and unitDisplay.
struct Item {
  std::string id{};                        // required
  std::string storeId{};                   // required
  std::string name{};                      // required
  std::optional<int64_t> colorInt{};       // 32-bit ARGB; integer or none
  std::optional<std::string> imagePath{};  // relative to the data folder
  std::optional<std::string> categoryId{};
  std::optional<std::string> description{};
  std::optional<std::string> sku{};
  std::optional<std::string> barcode{};
  double price = 0.0;                      // required, any number; per whole unit
  double cost = 0.0;                       // required, any number
  int64_t stock = 0;                       // integer; none gives 0. Fraction
                                           // products count the unit's steps
  bool trackStock = false;                 // required
  SoldBy soldBy = SoldBy::each;            // unknown name gives each
  std::optional<UnitDisplay> unitDisplay{};  // none gives none, unknown name kg
  bool isActive = true;                    // required
  bool isFavorite = false;                 // none gives false
  bool synced = false;                     // required
  Instant createdAt{};                   // required
  std::optional<Instant> updatedAt{};

  static Item fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  // A copy with the new stock and update time and the given changes; id,
  // storeId, colorInt, imagePath, isActive, isFavorite and createdAt are
  // kept, and synced is false.
  Item copyWith(int64_t newStock, Instant newUpdatedAt, const ItemChanges& changes = {}) const;

  // The colour as an unsigned 32-bit ARGB value, or none.
  std::optional<uint32_t> color() const;

  friend bool operator==(const Item&, const Item&) = default;
};

// A product category. Text form: every field in order.
struct Category {
  std::string id{};                      // required
  std::string storeId{};                 // required
  std::string name{};                    // required
  std::optional<int64_t> colorInt{};     // 32-bit ARGB; integer or none
  std::optional<std::string> imagePath{};
  int64_t sortOrder = 0;                 // integer; none gives 0
  bool synced = false;                   // required
  Instant createdAt{};                 // required
  std::optional<Instant> updatedAt{};

  static Category fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const Category&, const Category&) = default;
};

// A customer. Text form: every field in order.
struct Customer {
  std::string id{};      // required
  std::string storeId{}; // required
  std::string name{};    // required
  std::optional<std::string> email{};
  std::optional<std::string> phone{};
  std::optional<std::string> address{};
  std::optional<std::string> city{};
  std::optional<std::string> state{};
  std::optional<std::string> country{};
  std::optional<std::string> postalCode{};
  std::optional<std::string> notes{};
  bool synced = false;   // required
  Instant createdAt{}; // required
  std::optional<Instant> updatedAt{};

  static Customer fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const Customer&, const Customer&) = default;
};

// A stock movement of one product. Text form: every field in order.
struct Inventory {
  std::string id{};                                // required
  std::string storeId{};                           // required
  std::string itemId{};                            // required
  std::string itemName{};                          // required; name at the time
  int64_t quantity = 0;                            // required integer, in stored steps
  InventoryType type = InventoryType::adjustment;  // unknown name gives adjustment
  InventoryReason reason = InventoryReason::other; // unknown name gives other
  std::optional<std::string> reference{};          // the causing record's id
  std::optional<std::string> notes{};
  std::string userId{};                            // required
  std::string userName{};                          // required
  bool synced = false;                             // required
  Instant createdAt{};                           // required

  static Inventory fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const Inventory&, const Inventory&) = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_CATALOG_RECORDS_H_
