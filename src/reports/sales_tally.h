// SalesTally: the figures of a sales report, summed in one pass over the
// sales of a period as they are stored (newest first), keeping only the
// sums: memory grows with the number of distinct products and payment
// names, never with the number of sales.
//
// Only paid sales count (isPaidSale): refunded and partly refunded sales
// and refund records add nothing. The profit needs each sold product's
// cost, which a sale does not carry: after the pass, soldProducts() names
// the products to look up, and finish() takes their costs.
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

namespace sorvanta {

// A sale counts as sold only with status paid.
inline bool isPaidSale(SaleStatus status) { return status == SaleStatus::paid; }

// One step of a fold of sale totals that starts at 0.
inline double sumSaleTotals(double runningTotal, double saleTotal) {
  return runningTotal + saleTotal;
}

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

struct ReportFigures {
  double totalRevenue = 0.0;
  int64_t salesCount = 0;
  double averageSale = 0.0;  // 0 without a paid sale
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

  // Adds one sale, read in place; sales come newest first. Throws what the
  // view throws for a damaged sale.
  void add(const SaleView& sale);

  // The distinct product ids of the counted lines, in the order first met.
  std::vector<std::string> soldProducts() const;

  // The figures, with the profit from each product's cost: (price − cost) ×
  // quantity for every line of a known product, price × quantity × 0.3 for
  // a product `costOf` does not know. Top products: by quantity, highest
  // first, ties in the order first met, each named by its line in the
  // oldest sale counted.
  ReportFigures finish(const CostOf& costOf) const;

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  struct Product {
    std::string id;
    std::string name;
    int64_t quantity = 0;
    double value = 0.0;  // the sum of price × quantity of its lines
  };

  void addLine(std::string_view productId, std::string_view name, double price, int64_t quantity);
  void addPayment(std::string_view name, double amount);

  double revenue_ = 0.0;
  int64_t count_ = 0;
  std::vector<Product> products_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> productIndex_;
  std::vector<PaymentTotal> payments_;
};

// The share of `amount` in `revenue` as a whole percentage, halves away
// from zero; 0 when the revenue is not above 0.
int paymentShare(double amount, double revenue);

}  // namespace sorvanta

#endif  // SORVANTA_REPORTS_SALES_TALLY_H_
