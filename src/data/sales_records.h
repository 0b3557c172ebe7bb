// What is stored of selling and of the drawer: a Sale in box "sales" holds
// its SaleItem lines and PaymentSummary payments; a CashRegister in box
// "shifts" is a terminal's shift from opening to close; a CashMovement in
// box "cash_movements" is money added to or removed from the drawer by
// hand. These records only carry figures; the selling pages compute them.
//
// Conventions as in catalog_records.h: plain values, fromJson throws
// RecordTypeError, toJson writes every field in declaration order (empty
// optionals as null, but for a Sale's refundShiftId, left out when none),
// toString is the text form named on each record.
// "real only" means an integer fails where a real number is required.
#ifndef SORVANTA_DATA_SALES_RECORDS_H_
#define SORVANTA_DATA_SALES_RECORDS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/clock.h"
#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

// One line of a sale or of the cart. Text form: SaleItem(id, productId,
// itemName, price, quantity, discountAmount, taxAmount, comment).
struct SaleItem {
  std::string id{};                  // required; the line's own RecordId
  std::string productId{};           // required; "" for a line typed in by hand
  std::string itemName{};            // required
  double price = 0.0;                // required, any number; one unit of the line
  int64_t quantity = 0;              // required integer; 1 for a fraction product
  double discountAmount = 0.0;       // required, any number
  double taxAmount = 0.0;            // required, any number
  std::optional<std::string> comment{};
  std::optional<double> fractionQty{}; // none or any number; 0.75 for 0.75 kg

  static SaleItem fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  // The map form as JSON text (json_codec.h).
  std::string toJsonString() const;
  std::string toString() const;

  friend bool operator==(const SaleItem&, const SaleItem&) = default;
};

// One payment of a sale, or one total per kind of payment of a closed
// shift. Text form: PaymentSummary(type, name, amount).
struct PaymentSummary {
  std::string type{}; // required; a PaymentType name: "cash", "card" or "other"
  std::string name{}; // required; the payment method's name
  double amount = 0.0;  // required, any number

  static PaymentSummary fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const PaymentSummary&, const PaymentSummary&) = default;
};

// A sale, or the record of a refund of one. The text form follows the
// fields' order but leaves out the terminal, the payments, the amount
// received, the change and refundShiftId.
struct Sale {
  std::string id{};                              // required
  std::string saleNumber{};                      // required
  std::optional<std::string> originalSaleNumber{}; // for a refund: the refunded sale's
  std::string storeId{};                         // required
  std::string shiftId{};                         // required; the CashRegister
  std::string userId{};                          // required
  std::string userName{};                        // required
  std::string posId{};                           // none gives ""
  std::string posName{};                         // none gives ""
  std::optional<std::string> customerId{};
  std::optional<std::string> customerName{};
  std::vector<SaleItem> items{};                 // required list of maps
  std::vector<PaymentSummary> payments{};        // required list of maps
  double subtotal = 0.0;                         // required, any number
  double discountTotal = 0.0;                    // required, any number
  double taxTotal = 0.0;                         // required, any number
  double total = 0.0;                            // required, any number
  double amountReceived = 0.0;                   // none gives 0
  double change = 0.0;                           // none gives 0
  std::optional<std::string> notes{};
  SaleStatus status = SaleStatus::paid;          // required: no default
  bool synced = false;                           // required
  Instant createdAt{};                         // required
  std::optional<Instant> updatedAt{};
  // On a refund record, and on a sale refunded in full: the shift open on
  // the PC that made the refund, whose drawer its money left; "" when no
  // shift was open there. None on sales, and on refunds stored before the
  // field was written (sales_money.h: refundShiftOf).
  std::optional<std::string> refundShiftId{};

  static Sale fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  // A copy with the new status and update time and synced false; lines and
  // payments are kept. Refunds use it.
  Sale copyWith(SaleStatus newStatus, Instant newUpdatedAt) const;

  friend bool operator==(const Sale&, const Sale&) = default;
};

// The closing figures given to CashRegister::copyWith. An unset closeNote
// keeps the shift's current note.
struct ShiftClosing {
  std::string closedByUserId{};
  std::string closedByUserName{};
  Instant closedAt{};
  std::vector<PaymentSummary> payments{};
  double totalSales = 0.0;
  int64_t salesCount = 0;
  double totalDiscounts = 0.0;
  int64_t refundsCount = 0;
  double refundsTotal = 0.0;
  double cashInAmount = 0.0;
  double cashOutAmount = 0.0;
  double expectedCash = 0.0;
  double actualCash = 0.0;
  double difference = 0.0;
  std::optional<std::string> closeNote{};
};

// A shift. The text form gives its ids, terminal and opener, then both
// times, then the remaining fields in order, without the closing figures.
struct CashRegister {
  std::string id{};                        // required
  std::string storeId{};                   // required
  std::string posId{};                     // required; the terminal
  std::string posName{};                   // required
  std::string userId{};                    // required; who opened it
  std::string userName{};                  // required
  double initialCash = 0.0;                // required, any number
  std::string closedByUserId{};            // required; "" while open
  std::string closedByUserName{};          // required; "" while open
  std::vector<PaymentSummary> payments{};  // none gives empty; totals per kind at closing
  ShiftStatus status = ShiftStatus::open;  // unknown name gives open
  bool synced = false;                     // required
  Instant openedAt{};                    // required
  std::optional<Instant> closedAt{};
  // The closing figures: none gives 0; otherwise any number.
  double totalSales = 0.0;                 // the shift's sales, before refunds
  int64_t salesCount = 0;                  // a real number loses its fraction
  double totalDiscounts = 0.0;
  // The refunds made in the shift (sales_money.h) and what they handed
  // back, written by the close; totalSales - refundsTotal is the shift's
  // net sales. None (left out of the map) while open, and on shifts
  // closed before the close wrote them.
  std::optional<int64_t> refundsCount{};
  std::optional<double> refundsTotal{};
  double cashInAmount = 0.0;
  double cashOutAmount = 0.0;
  double expectedCash = 0.0;
  double actualCash = 0.0;                 // counted at closing
  double difference = 0.0;                 // actual minus expected
  std::optional<std::string> closeNote{};

  static CashRegister fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  // The closed shift: the closing fields replaced, status closed, synced
  // false; id, storeId, posId, posName, userId, userName, initialCash and
  // openedAt kept.
  CashRegister copyWith(const ShiftClosing& closing) const;

  friend bool operator==(const CashRegister&, const CashRegister&) = default;
};

// Cash put into or taken out of the drawer. Text form: every field in order.
struct CashMovement {
  std::string id{};                // required
  std::string shiftId{};           // required; the CashRegister
  CashMovementType type = CashMovementType::cashIn;  // required: no default
  double amount = 0.0;             // required, real only; the type gives the direction
  std::optional<std::string> comment{};
  std::string userId{};            // required
  std::string userName{};          // required
  bool synced = false;             // required
  Instant createdAt{};           // required

  static CashMovement fromJson(const vorn::Map& map);
  vorn::Map toJson() const;
  std::string toString() const;

  friend bool operator==(const CashMovement&, const CashMovement&) = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SALES_RECORDS_H_
