#include "data/store_records.h"

#include <algorithm>

#include "data/record_fields.h"

namespace sorvanta {

// ---- Store ----

namespace {

// The receipt's header and footer lines are not in the text form.
constexpr auto kStoreFields = recordFields<Store>(
    "Store",
    field("id", &Store::id, read::text),
    field("logoPath", &Store::logoPath, read::optionalText),
    field("printLogo", &Store::printLogo, read::booleanOr(true)),
    field("ownerId", &Store::ownerId, read::text),
    field("name", &Store::name, read::text),
    field("taxRate", &Store::taxRate, read::number),
    field("taxType", &Store::taxType, read::enumOr(TaxType::exclusive)),
    field("taxName", &Store::taxName, read::textOr("")),
    field("countryCode", &Store::countryCode, read::text),
    field("currencyCode", &Store::currencyCode, read::text),
    field("currencySymbol", &Store::currencySymbol, read::textOr("")),
    field("address", &Store::address, read::optionalText),
    field("phone", &Store::phone, read::optionalText),
    field("email", &Store::email, read::optionalText),
    field("headerLine", &Store::headerLine, read::optionalText).mapOnly(),
    field("footerLine", &Store::footerLine, read::optionalText).mapOnly(),
    field("synced", &Store::synced, read::boolean),
    field("createdAt", &Store::createdAt, read::date),
    field("updatedAt", &Store::updatedAt, read::optionalDate))
    .textOrder({"id", "logoPath", "printLogo", "ownerId", "name", "taxRate", "taxName", "taxType",
                "countryCode", "currencyCode", "currencySymbol", "address", "phone", "email",
                "synced", "createdAt", "updatedAt"});

}  // namespace

SORVANTA_RECORD_FORMS(Store, kStoreFields)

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

namespace {

// Neither the photo path nor the PIN digest is in the text form.
constexpr auto kUserFields = recordFields<User>(
    "User",
    field("id", &User::id, read::text),
    field("storeId", &User::storeId, read::textOr("")),
    field("name", &User::name, read::text),
    field("photoPath", &User::photoPath, read::optionalText).mapOnly(),
    field("email", &User::email, read::optionalText),
    field("pincode", &User::pincode, read::text).mapOnly(),
    field("role", &User::role, read::enumOr(UserRole::cashier)),
    field("isActive", &User::isActive, read::boolean),
    field("permissions", &User::permissions, read::textsOrEmpty),
    field("synced", &User::synced, read::boolean),
    field("createdAt", &User::createdAt, read::date),
    field("updatedAt", &User::updatedAt, read::optionalDate));

}  // namespace

SORVANTA_RECORD_FORMS(User, kUserFields)

bool User::hasPermission(std::string_view key) const {
  if (role == UserRole::owner) return true;
  return std::find(permissions.begin(), permissions.end(), key) != permissions.end();
}

// ---- Discount ----

namespace {

constexpr auto kDiscountFields = recordFields<Discount>(
    "Discount",
    field("id", &Discount::id, read::text),
    field("storeId", &Discount::storeId, read::text).mapOnly(),
    field("name", &Discount::name, read::text),
    field("value", &Discount::value, read::realOnly),
    field("type", &Discount::type, read::enumOr(DiscountType::fixed)));

}  // namespace

SORVANTA_RECORD_FORMS(Discount, kDiscountFields)

// ---- PaymentMethod ----

namespace {

constexpr auto kPaymentMethodFields = recordFields<PaymentMethod>(
    "PaymentMethod",
    field("id", &PaymentMethod::id, read::text),
    field("storeId", &PaymentMethod::storeId, read::text),
    field("type", &PaymentMethod::type, read::enumRequired<PaymentType>),
    field("name", &PaymentMethod::name, read::text),
    field("isActive", &PaymentMethod::isActive, read::boolean),
    field("sortOrder", &PaymentMethod::sortOrder, read::integerOr(0)),
    field("synced", &PaymentMethod::synced, read::boolean));

}  // namespace

SORVANTA_RECORD_FORMS(PaymentMethod, kPaymentMethodFields)

PaymentMethod PaymentMethod::copyWith(const PaymentMethodChanges& changes) const {
  PaymentMethod copy = *this;
  if (changes.sortOrder) copy.sortOrder = *changes.sortOrder;
  if (changes.isActive) copy.isActive = *changes.isActive;
  if (changes.synced) copy.synced = *changes.synced;
  return copy;
}

// ---- POSDevice ----

namespace {

constexpr auto kPOSDeviceFields = recordFields<POSDevice>(
    "POSDevice",
    field("id", &POSDevice::id, read::text),
    field("name", &POSDevice::name, read::text),
    field("storeId", &POSDevice::storeId, read::text),
    field("isActive", &POSDevice::isActive, read::boolean),
    field("synced", &POSDevice::synced, read::boolean),
    field("createdAt", &POSDevice::createdAt, read::date),
    field("updatedAt", &POSDevice::updatedAt, read::optionalDate));

}  // namespace

SORVANTA_RECORD_FORMS(POSDevice, kPOSDeviceFields)

// ---- Printer ----

namespace {

constexpr auto kPrinterFields = recordFields<Printer>(
    "Printer",
    field("id", &Printer::id, read::text),
    field("storeId", &Printer::storeId, read::text).mapOnly(),
    field("name", &Printer::name, read::text),
    field("protocol", &Printer::protocol, read::enumOr(PrinterProtocol::bluetooth)),
    field("paperSize", &Printer::paperSize, read::enumOr(PaperSize::mm80)),
    field("address", &Printer::address, read::optionalText),
    field("port", &Printer::port, read::optionalInteger),
    field("isDefault", &Printer::isDefault, read::booleanOr(false)),
    field("synced", &Printer::synced, read::booleanOr(false)).mapOnly(),
    field("createdAt", &Printer::createdAt, read::date).mapOnly());

}  // namespace

SORVANTA_RECORD_FORMS(Printer, kPrinterFields)

Printer Printer::copyWith(bool newIsDefault) const {
  Printer copy = *this;
  copy.isDefault = newIsDefault;
  return copy;
}

}  // namespace sorvanta
