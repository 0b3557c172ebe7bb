// The records that set up the shop: Store (the shop's settings, box
// "store"), User (a staff member, box "users"), Discount (a discount preset,
// box "discounts"), PaymentMethod (box "payment_methods"), POSDevice (a
// terminal, box "pos_devices") and Printer (a configured receipt printer,
// box "printers").
//
// Conventions as in catalog_records.h: plain values, fromJson throws
// RecordTypeError, toJson writes every field in declaration order (empty
// optionals as null), toString is the text form named on each record.
#ifndef SORVANTA_DATA_STORE_RECORDS_H_
#define SORVANTA_DATA_STORE_RECORDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/clock.h"
#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

// The optional new values of Store::copyWith; an unset one keeps the
// current value. clearLogo removes the logo whatever logoPath says.
struct StoreChanges {
  std::optional<std::string> logoPath{};
  bool clearLogo = false;
  std::optional<bool> printLogo{};
  std::optional<bool> synced{};
  std::optional<Instant> updatedAt{};
};

// The shop. Text form: Store(id, logoPath, printLogo, ownerId, name,
// taxRate, taxName, taxType, countryCode, currencyCode, currencySymbol,
// address, phone, email, synced, createdAt, updatedAt).
struct Store {
  std::string id{};                        // required
  std::optional<std::string> logoPath{};   // relative to the data folder
  bool printLogo = true;                   // none gives true
  std::string ownerId{};                   // required; the owner's User id
  std::string name{};                      // required
  double taxRate = 0.0;                    // required, any number; 16 means 16 %
  TaxType taxType = TaxType::exclusive;    // unknown name gives exclusive
  std::string taxName{};                   // none gives ""
  std::string countryCode{};               // required
  std::string currencyCode{};              // required
  std::string currencySymbol{};            // none gives ""
  std::optional<std::string> address{};
  std::optional<std::string> phone{};
  std::optional<std::string> email{};
  std::optional<std::string> headerLine{}; // printed at the top of receipts
  std::optional<std::string> footerLine{}; // printed at the bottom
  bool synced = false;                     // required
  Instant createdAt{};                   // required
  std::optional<Instant> updatedAt{};

  static Store fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;
  // All fields but the logo, printLogo, synced and updatedAt are kept.
  Store copyWith(const StoreChanges& changes) const;

  friend bool operator==(const Store&, const Store&) = default;
};

// A staff member. Text form: User(id, storeId, name, email, role, isActive,
// permissions, synced, createdAt, updatedAt): never the photo path or the
// PIN digest.
struct User {
  std::string id{};                        // required
  std::string storeId{};                   // none gives ""
  std::string name{};                      // required
  std::optional<std::string> photoPath{};  // relative to the data folder
  std::optional<std::string> email{};
  std::string pincode{};                   // required; SHA-256 of the PIN, 64
                                           // lower-case hex digits, never the PIN
  UserRole role = UserRole::cashier;       // unknown name gives cashier
  bool isActive = true;                    // required; inactive users cannot sign in
  std::vector<std::string> permissions{};  // none gives empty; every element a text
  bool synced = false;                     // required
  Instant createdAt{};                   // required
  std::optional<Instant> updatedAt{};

  static User fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  // The owner passes every key; anyone else exactly the keys in their list
  // (compared exactly, case included).
  bool hasPermission(std::string_view key) const;

  friend bool operator==(const User&, const User&) = default;
};

// A discount preset. Text form: Discount(id, name, value, type).
struct Discount {
  std::string id{};                        // required
  std::string storeId{};                   // required
  std::string name{};                      // required
  double value = 0.0;                      // required, real only; read by type
  DiscountType type = DiscountType::fixed; // unknown name gives fixed

  static Discount fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const Discount&, const Discount&) = default;
};

// The optional new values of PaymentMethod::copyWith.
struct PaymentMethodChanges {
  std::optional<int64_t> sortOrder{};
  std::optional<bool> isActive{};
  std::optional<bool> synced{};
};

// A payment method. Text form: every field in order.
struct PaymentMethod {
  std::string id{};                        // required
  std::string storeId{};                   // required
  PaymentType type = PaymentType::cash;    // required: no default
  std::string name{};                      // required; copied into payments
  bool isActive = true;                    // required
  int64_t sortOrder = 0;                   // integer; none gives 0
  bool synced = false;                     // required

  static PaymentMethod fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;
  PaymentMethod copyWith(const PaymentMethodChanges& changes) const;

  friend bool operator==(const PaymentMethod&, const PaymentMethod&) = default;
};

// A terminal. Text form: every field in order.
struct POSDevice {
  std::string id{};       // required
  std::string name{};     // required
  std::string storeId{};  // required
  bool isActive = true;   // required
  bool synced = false;    // required
  Instant createdAt{};  // required
  std::optional<Instant> updatedAt{};

  static POSDevice fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const POSDevice&, const POSDevice&) = default;
};

// A configured receipt printer. Text form: Printer(id, name, protocol,
// paperSize, address, port, isDefault).
struct Printer {
  std::string id{};                                     // required
  std::string storeId{};                                // required
  std::string name{};                                   // required
  PrinterProtocol protocol = PrinterProtocol::bluetooth; // unknown name gives bluetooth
  PaperSize paperSize = PaperSize::mm80;                // unknown name gives mm80
  std::optional<std::string> address{};                 // where to reach it
  std::optional<int64_t> port{};                        // integer or none
  bool isDefault = false;                               // none gives false
  bool synced = false;                                  // none gives false
  Instant createdAt{};                                // required

  static Printer fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;
  // A copy with only isDefault replaced.
  Printer copyWith(bool newIsDefault) const;

  friend bool operator==(const Printer&, const Printer&) = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_STORE_RECORDS_H_
