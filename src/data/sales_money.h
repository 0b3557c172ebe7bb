// The one rule for the money of sales, refunds and the cash drawer. Every
// figure that says how much was sold, given back, taken by a payment
// method or should be in a drawer is made with it: a shift's figures (live,
// in its details, stored at its close), the dashboard, the reports, a
// customer's details and the sales export. Plain values in and out: no
// storage and no Qt, so it runs wherever the sales are read.
//
// - A sale is a stored Sale that is not a refund record. It counts once in
//   the number of sales and with its total in gross sales, whatever its
//   status.
// - A refund record (the record a partial refund stores, naming the sale
//   it gives back in originalSaleNumber) is never a sale. What was given
//   back for a sale is the sum of its refund records' totals, or its whole
//   total when it was refunded in full without one. Net = gross - given
//   back.
// - Discounts given are the sales' discountTotal, never a refund record's.
// - A refund hands its money back in the refunded sale's own payments:
//   cash first, up to the cash the sale took (less what its earlier
//   refunds handed back in cash), then its other payments in their order;
//   whatever goes beyond what the sale took goes back in cash.
// - A payment method's figure is what it took minus what it handed back.
// - Cash expected in a drawer = opening amount + cash taken by the shift's
//   sales + cash in - cash out - cash handed back by the refunds made in
//   that shift (refundShiftOf).
// - Amounts are summed exactly, in millionths of the currency unit, and
//   rounded once, to the currency's decimals, where they are shown or
//   stored.
#ifndef SORVANTA_DATA_SALES_MONEY_H_
#define SORVANTA_DATA_SALES_MONEY_H_

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/sales_records.h"

namespace sorvanta {

// An amount of money held exactly, as a whole number of millionths of the
// currency unit.
class ExactAmount {
 public:
  constexpr ExactAmount() = default;
  // The nearest millionth of `amount` (held within +-9e12); NaN counts as 0.
  static ExactAmount of(double amount);
  static constexpr ExactAmount ofMillionths(int64_t millionths) {
    ExactAmount a;
    a.m_ = millionths;
    return a;
  }
  constexpr int64_t millionths() const { return m_; }

  // Rounded to `decimals` places (0 to 6), halves away from zero.
  ExactAmount roundedTo(int decimals) const;
  // The same, as the double nearest to that decimal (196.87, not
  // 196.86999999999998).
  double rounded(int decimals) const;
  // This amount times num / den, to the nearest millionth, halves away
  // from zero; 0 when den is 0.
  ExactAmount scaled(ExactAmount num, ExactAmount den) const;

  constexpr ExactAmount operator-() const { return ofMillionths(-m_); }
  constexpr ExactAmount& operator+=(ExactAmount b) {
    m_ += b.m_;
    return *this;
  }
  constexpr ExactAmount& operator-=(ExactAmount b) {
    m_ -= b.m_;
    return *this;
  }
  friend constexpr ExactAmount operator+(ExactAmount a, ExactAmount b) { return a += b; }
  friend constexpr ExactAmount operator-(ExactAmount a, ExactAmount b) { return a -= b; }
  friend constexpr auto operator<=>(ExactAmount, ExactAmount) = default;

 private:
  int64_t m_ = 0;
};

// The money of one payment entry, held exactly.
struct PaymentAmount {
  std::string type;
  std::string name;
  ExactAmount amount;
  friend bool operator==(const PaymentAmount&, const PaymentAmount&) = default;
};

// Whether a stored sale is a refund record.
bool isRefundRecord(const Sale& sale);

// How a refund of `amount` hands its money back, after earlier refunds of
// the same sale handed back `before` in all: one entry per payment of the
// sale that gives something back (its type and name), cash payments
// first, then the others in the sale's order, each up to what it took;
// what goes beyond the sale's payments is one more entry of type "cash"
// (named after the sale's first cash payment, else "Cash").
std::vector<PaymentAmount> handBack(const std::vector<PaymentSummary>& salePayments,
                                    ExactAmount before, ExactAmount amount);

// One refund of a sale as the rule counts it.
struct RefundMoney {
  const Sale* record = nullptr;  // the refund record, or the sale refunded in full
  ExactAmount amount;            // what it handed back
  std::vector<PaymentAmount> handedBack;
};

// The refunds of `sale`, given its refund records (in any order; records
// of other sales are passed over): each record, oldest first (creation
// time, then id), with its total handed back after the ones before it;
// or, for a sale refunded in full without a record, the sale itself with
// its whole total. The pointers point into the arguments.
std::vector<RefundMoney> refundsOfSale(const Sale& sale, const std::vector<const Sale*>& records);

// The shift whose drawer a refund's money left, for a refund record or a
// sale refunded in full: its refundShiftId, none when that is "" (no shift
// was open on the PC that made it); for a record stored without the field,
// its shiftId.
std::optional<std::string_view> refundShiftOf(const Sale& refund);

// "cash" -> "Cash": how a payment type names its total.
std::string paymentTypeName(std::string_view type);

// Sales and refunds summed by the rule.
class MoneyTally {
 public:
  // One sale: counted once, its total in gross, its discount given.
  void addSale(ExactAmount total, ExactAmount discount);
  // What one of its payments took.
  void addTaken(std::string_view type, std::string_view name, ExactAmount amount);
  // One refund: its amount given back.
  void addRefund(ExactAmount amount);
  // What it handed back through one payment.
  void addHandedBack(std::string_view type, std::string_view name, ExactAmount amount);

  // The same for records: the sale with every payment it took; the refund
  // with every payment it handed back.
  void addSale(const Sale& sale);
  void addRefund(const RefundMoney& refund);

  int64_t salesCount() const { return salesCount_; }
  int64_t refundsCount() const { return refundsCount_; }
  ExactAmount gross() const { return gross_; }
  ExactAmount givenBack() const { return givenBack_; }
  ExactAmount net() const { return gross_ - givenBack_; }
  ExactAmount discounts() const { return discounts_; }
  ExactAmount cashTaken() const { return cashTaken_; }
  ExactAmount cashHandedBack() const { return cashHandedBack_; }

  // Per payment type, in the order first met, what it took minus what it
  // handed back, named paymentTypeName(type), rounded to `decimals`.
  std::vector<PaymentSummary> byType(int decimals) const;
  // The same per payment name (the type of the name's first payment).
  std::vector<PaymentSummary> byName(int decimals) const;

 private:
  struct Entry {
    std::string key;
    std::string type;
    ExactAmount amount;
  };
  static void addTo(std::vector<Entry>& entries, std::string_view key, std::string_view type,
                    ExactAmount amount);
  static std::vector<PaymentSummary> summaries(const std::vector<Entry>& entries, bool typeNames,
                                               int decimals);

  int64_t salesCount_ = 0;
  int64_t refundsCount_ = 0;
  ExactAmount gross_;
  ExactAmount givenBack_;
  ExactAmount discounts_;
  ExactAmount cashTaken_;
  ExactAmount cashHandedBack_;
  std::vector<Entry> types_;
  std::vector<Entry> names_;
};

// Adds every sale of `records` with what was given back for it by the
// refund records among `records`: the figures of a set of sales (a
// customer's, say), each refund counted with the sale it gives back. A
// refund record whose sale is not among them adds nothing.
void addSalesWithRefunds(MoneyTally& tally, const std::vector<Sale>& records);

// The money the refund that `record` names hands back, for one whose
// refunded sale is not at hand: its total, all of it in cash.
RefundMoney refundWithoutSale(const Sale& record);

// The amount a partial refund hands back, the same in the dialog that
// shows it and in the record that stores it: the value of every line of
// the sale refunded so far, this refund's included (`valueNow`, at the
// lines' prices), scaled by the sale's total over its subtotal and rounded
// once to `decimals`, minus what the earlier refunds handed back
// (`givenBefore`); never below 0. The refund that leaves nothing of the
// sale (`last`) hands back exactly what the earlier ones left of its
// total. So the refunds of a sale never hand back more than it took, and
// all of them together hand back exactly its total.
ExactAmount refundAmount(ExactAmount saleTotal, ExactAmount saleSubtotal, ExactAmount valueNow,
                         ExactAmount givenBefore, bool last, int decimals);

// The value of lines at their prices: the sum of price x quantity.
ExactAmount linesValue(const std::vector<SaleItem>& lines);

}  // namespace sorvanta

#endif  // SORVANTA_DATA_SALES_MONEY_H_
