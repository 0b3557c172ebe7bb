// SalesTally: the figures of a sales report by the money rule (data/
// sales_money.h), summed in one pass over the sales of a period as they
// are stored (newest first), keeping only the sums for the paid sales:
// memory grows with the number of distinct products and payment names and
// with the refunded sales, never with the number of paid ones.
//
// Every sale of the period counts, whatever its status; a refund record
// is no sale. Revenue is what the sales kept: their totals less what was
// given back for them (their refund records, or the whole total of a sale
// refunded in full), wherever those refunds were made. The payments are
// what each method took less what it handed back; the top products and
// the profit count the quantities kept.
//
// A refunded sale is kept whole until its refund records are known: those
// of the pass, and those read apart (addRefundRecords) when the period
// ended before the refunds could all fall in it. settle() then sums it.
// The profit needs each sold product's cost, which a sale does not carry:
// after settle(), soldProducts() names the products to look up, and
// finish() takes their costs.
#ifndef SORVANTA_REPORTS_SALES_TALLY_H_
#define SORVANTA_REPORTS_SALES_TALLY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/enums.h"
#include "data/sale_view.h"
#include "data/sales_money.h"

namespace sorvanta {

struct TopProduct {
  std::string name;
  int64_t quantity = 0;
  friend bool operator==(const TopProduct&, const TopProduct&) = default;
};

struct PaymentTotal {
  std::string name;
  double amount = 0.0;
  friend bool operator==(const PaymentTotal&, const PaymentTotal&) = default;
};

// Every amount rounded once to the currency's decimals.
struct ReportFigures {
  double totalRevenue = 0.0;  // net: gross - given back
  int64_t salesCount = 0;     // every sale, whatever its status
  double averageSale = 0.0;   // revenue / count; 0 without a sale
  double estimatedProfit = 0.0;
  std::vector<TopProduct> topProducts;      // at most kTopProducts
  std::vector<PaymentTotal> salesByPayment; // names in the order first met
};

// A product's cost, or none when no stored product has the id.
using CostOf = std::function<std::optional<double>(std::string_view productId)>;

class SalesTally {
 public:
  static constexpr size_t kTopProducts = 10;
  // The share of the profit counted for a line of no stored product.
  static constexpr double kUnknownCostMargin = 0.3;

  // Adds one stored sale or refund record, read in place; records come
  // newest first. Throws what the view throws for a damaged record.
  void add(const SaleView& sale);

  // The numbers of the refunded sales added so far.
  std::vector<std::string> refundedSales() const;
  // Refund records read apart; one the pass added already counts once.
  void addRefundRecords(const std::vector<Sale>& records);
  // Sums the refunded sales with their refund records. Once, after the
  // pass and the records read apart.
  void settle();

  // The distinct product ids of the kept lines, in the order first met
  // (a refunded sale's lines take their place when the pass meets them).
  std::vector<std::string> soldProducts() const;

  // The figures, with the profit from each product's cost: (price - cost
  // x amount) per kept unit of a known product (the amount of a weighed
  // line in the product's unit, else 1), price x quantity x 0.3 for a
  // product `costOf` does not know. Top products: by kept quantity,
  // highest first, ties in the order first met, each named by its line in
  // the oldest sale counted.
  ReportFigures finish(const CostOf& costOf, int decimals) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Product {
    std::string id;
    std::string name;
    int64_t quantity = 0;
    ExactAmount value;    // sum of price x kept quantity
    double amount = 0.0;  // kept units in the product's own unit
  };

  // `named`: the line met by the pass, which names the product; none when
  // a refunded sale's kept lines are summed after it.
  void addLine(std::string_view productId, const SaleLineView* named, double price,
               int64_t quantity, std::optional<double> fractionQty);

  MoneyTally money_;
  std::vector<Product> products_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> productIndex_;
  std::vector<Sale> refunded_;  // sales refunded in full or in part
  std::vector<Sale> refundRecords_;
};

// The share of `amount` in `revenue` as a whole percentage, halves away
// from zero; 0 when the revenue is not above 0.
int paymentShare(double amount, double revenue);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_SALES_TALLY_H_
