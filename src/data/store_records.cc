#include "data/store_records.h"

#include <algorithm>

#include "data/field_reader.h"
#include "data/record_forms.h"

namespace sorvanta {

// ---- Store ----

Store Store::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Store");
  return Store{
      .id = r.text("id"),
      .logoPath = r.optionalText("logoPath"),
      .printLogo = r.booleanOr("printLogo", true),
      .ownerId = r.text("ownerId"),
      .name = r.text("name"),
      .taxRate = r.number("taxRate"),
      .taxType = r.enumOr("taxType", TaxType::exclusive),
      .taxName = r.textOr("taxName", ""),
      .countryCode = r.text("countryCode"),
      .currencyCode = r.text("currencyCode"),
      .currencySymbol = r.textOr("currencySymbol", ""),
      .address = r.optionalText("address"),
      .phone = r.optionalText("phone"),
      .email = r.optionalText("email"),
      .headerLine = r.optionalText("headerLine"),
      .footerLine = r.optionalText("footerLine"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map Store::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("logoPath", logoPath)
      .add("printLogo", printLogo)
      .add("ownerId", ownerId)
      .add("name", name)
      .add("taxRate", taxRate)
      .add("taxType", taxType)
      .add("taxName", taxName)
      .add("countryCode", countryCode)
      .add("currencyCode", currencyCode)
      .add("currencySymbol", currencySymbol)
      .add("address", address)
      .add("phone", phone)
      .add("email", email)
      .add("headerLine", headerLine)
      .add("footerLine", footerLine)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string Store::toString() const {
  return TextForm("Store")
      .add("id", id)
      .add("logoPath", logoPath)
      .add("printLogo", printLogo)
      .add("ownerId", ownerId)
      .add("name", name)
      .add("taxRate", taxRate)
      .add("taxName", taxName)
      .add("taxType", taxType)
      .add("countryCode", countryCode)
      .add("currencyCode", currencyCode)
      .add("currencySymbol", currencySymbol)
      .add("address", address)
      .add("phone", phone)
      .add("email", email)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

Store Store::copyWith(const StoreChanges& changes) const {
  Store copy = *this;
  if (changes.clearLogo) {
    copy.logoPath.reset();
  } else if (changes.logoPath) {
    copy.logoPath = changes.logoPath;
  }
  if (changes.printLogo) copy.printLogo = *changes.printLogo;
  if (changes.synced) copy.synced = *changes.synced;
  if (changes.updatedAt) copy.updatedAt = changes.updatedAt;
  return copy;
}

// ---- User ----

User User::fromJson(const vorn::Map& map) {
  FieldReader r(map, "User");
  return User{
      .id = r.text("id"),
      .storeId = r.textOr("storeId", ""),
      .name = r.text("name"),
      .photoPath = r.optionalText("photoPath"),
      .email = r.optionalText("email"),
      .pincode = r.text("pincode"),
      .role = r.enumOr("role", UserRole::cashier),
      .isActive = r.boolean("isActive"),
      .permissions = r.textsOrEmpty("permissions"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map User::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("photoPath", photoPath)
      .add("email", email)
      .add("pincode", pincode)
      .add("role", role)
      .add("isActive", isActive)
      .add("permissions", permissions)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string User::toString() const {
  return TextForm("User")
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("email", email)
      .add("role", role)
      .add("isActive", isActive)
      .add("permissions", permissions)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

bool User::hasPermission(std::string_view key) const {
  if (role == UserRole::owner) return true;
  return std::find(permissions.begin(), permissions.end(), key) != permissions.end();
}

// ---- Discount ----

Discount Discount::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Discount");
  return Discount{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .name = r.text("name"),
      .value = r.realOnly("value"),
      .type = r.enumOr("type", DiscountType::fixed),
  };
}

vorn::Map Discount::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("value", value)
      .add("type", type)
      .take();
}

std::string Discount::toString() const {
  return TextForm("Discount").add("id", id).add("name", name).add("value", value).add("type", type).str();
}

// ---- PaymentMethod ----

PaymentMethod PaymentMethod::fromJson(const vorn::Map& map) {
  FieldReader r(map, "PaymentMethod");
  return PaymentMethod{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .type = r.enumRequired<PaymentType>("type"),
      .name = r.text("name"),
      .isActive = r.boolean("isActive"),
      .sortOrder = r.integerOr("sortOrder", 0),
      .synced = r.boolean("synced"),
  };
}

vorn::Map PaymentMethod::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("type", type)
      .add("name", name)
      .add("isActive", isActive)
      .add("sortOrder", sortOrder)
      .add("synced", synced)
      .take();
}

std::string PaymentMethod::toString() const {
  return TextForm("PaymentMethod")
      .add("id", id)
      .add("storeId", storeId)
      .add("type", type)
      .add("name", name)
      .add("isActive", isActive)
      .add("sortOrder", sortOrder)
      .add("synced", synced)
      .str();
}

PaymentMethod PaymentMethod::copyWith(const PaymentMethodChanges& changes) const {
  PaymentMethod copy = *this;
  if (changes.sortOrder) copy.sortOrder = *changes.sortOrder;
  if (changes.isActive) copy.isActive = *changes.isActive;
  if (changes.synced) copy.synced = *changes.synced;
  return copy;
}

// ---- POSDevice ----

POSDevice POSDevice::fromJson(const vorn::Map& map) {
  FieldReader r(map, "POSDevice");
  return POSDevice{
      .id = r.text("id"),
      .name = r.text("name"),
      .storeId = r.text("storeId"),
      .isActive = r.boolean("isActive"),
      .synced = r.boolean("synced"),
      .createdAt = r.date("createdAt"),
      .updatedAt = r.optionalDate("updatedAt"),
  };
}

vorn::Map POSDevice::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("name", name)
      .add("storeId", storeId)
      .add("isActive", isActive)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .take();
}

std::string POSDevice::toString() const {
  return TextForm("POSDevice")
      .add("id", id)
      .add("name", name)
      .add("storeId", storeId)
      .add("isActive", isActive)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .add("updatedAt", updatedAt)
      .str();
}

// ---- Printer ----

Printer Printer::fromJson(const vorn::Map& map) {
  FieldReader r(map, "Printer");
  return Printer{
      .id = r.text("id"),
      .storeId = r.text("storeId"),
      .name = r.text("name"),
      .protocol = r.enumOr("protocol", PrinterProtocol::bluetooth),
      .paperSize = r.enumOr("paperSize", PaperSize::mm80),
      .address = r.optionalText("address"),
      .port = r.optionalInteger("port"),
      .isDefault = r.booleanOr("isDefault", false),
      .synced = r.booleanOr("synced", false),
      .createdAt = r.date("createdAt"),
  };
}

vorn::Map Printer::toJson() const {
  return MapWriter()
      .add("id", id)
      .add("storeId", storeId)
      .add("name", name)
      .add("protocol", protocol)
      .add("paperSize", paperSize)
      .add("address", address)
      .add("port", port)
      .add("isDefault", isDefault)
      .add("synced", synced)
      .add("createdAt", createdAt)
      .take();
}

std::string Printer::toString() const {
  return TextForm("Printer")
      .add("id", id)
      .add("name", name)
      .add("protocol", protocol)
      .add("paperSize", paperSize)
      .add("address", address)
      .add("port", port)
      .add("isDefault", isDefault)
      .str();
}

Printer Printer::copyWith(bool newIsDefault) const {
  Printer copy = *this;
  copy.isDefault = newIsDefault;
  return copy;
}

}  // namespace sorvanta
