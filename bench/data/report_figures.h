// The figures of a sales report as a report page sums them, for the
// benchmark: over the sales of a period, newest first, by the money rule
// (data/sales_money.h) as it reads the shop's sales, which have no refund
// records: every sale counts, a sale refunded in full keeps nothing and a
// sale refunded in part (without a record) keeps everything. The revenue
// is what the sales kept, the count every sale, the estimated profit (line
// price less the product's cost per unit times the amount, from a list of
// products; 30 % of the line's value for a product not in it), the ten
// products kept most (by quantity, ties in the order first met, named by
// the last line met) and the total per payment name, net of what it handed
// back (in the order first met). Fed either with SaleView (read in place)
// or with Sale records.
#ifndef SORVANTA_BENCH_DATA_REPORT_FIGURES_H_
#define SORVANTA_BENCH_DATA_REPORT_FIGURES_H_

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/sale_view.h"
#include "data/sales_records.h"

namespace bench {

// A hash that takes string_view and string alike, so that a look-up by a
// view into a stored sale makes no string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
using CostOf = std::unordered_map<std::string, double, TextHash, std::equal_to<>>;

struct ReportFigures {
  explicit ReportFigures(const CostOf& costs) : costs_(&costs) {}

  double revenue = 0;
  int64_t count = 0;
  double profit = 0;
  std::vector<std::pair<std::string, int64_t>> top;  // after finish()
  std::vector<std::pair<std::string, double>> payments;

  void add(const sorvanta::SaleView& sale) {
    if (sale.originalSaleNumber()) return;
    const bool kept = sale.status() != sorvanta::SaleStatus::refunded;
    oneSale(kept ? sale.total() : 0.0);
    sale.forEachLine([&](const sorvanta::SaleLineView& l) {
      line(l.productId(), l.itemName(), l.price(), kept ? l.quantity() : 0, l.fractionQty());
    });
    sale.forEachPayment(
        [&](const sorvanta::PaymentView& p) { payment(p.name(), kept ? p.amount() : 0.0); });
  }

  void add(const sorvanta::Sale& sale) {
    if (sale.originalSaleNumber) return;
    const bool kept = sale.status != sorvanta::SaleStatus::refunded;
    oneSale(kept ? sale.total : 0.0);
    for (const auto& l : sale.items) {
      line(l.productId, l.itemName, l.price, kept ? l.quantity : 0, l.fractionQty);
    }
    for (const auto& p : sale.payments) payment(p.name, kept ? p.amount : 0.0);
  }

  void finish() {
    std::vector<size_t> order(products_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return products_[a].count > products_[b].count; });
    top.clear();
    for (size_t i = 0; i < order.size() && i < 10; ++i) {
      top.emplace_back(products_[order[i]].name, products_[order[i]].count);
    }
  }

  friend bool operator==(const ReportFigures& a, const ReportFigures& b) {
    return a.revenue == b.revenue && a.count == b.count && a.profit == b.profit && a.top == b.top &&
           a.payments == b.payments;
  }

 private:
  struct Product {
    std::string name;
    int64_t count = 0;
  };

  void oneSale(double kept) {
    revenue += kept;
    ++count;
  }
  void line(std::string_view productId, std::string_view name, double price, int64_t quantity,
            std::optional<double> fraction) {
    const auto cost = costs_->find(productId);
    const double units = static_cast<double>(quantity);
    profit += cost != costs_->end() ? price * units - cost->second * units * fraction.value_or(1.0)
                                    : price * units * 0.3;
    auto at = productIndex_.find(productId);
    if (at == productIndex_.end()) {
      at = productIndex_.emplace(std::string(productId), products_.size()).first;
      products_.push_back({});
    }
    Product& p = products_[at->second];
    p.count += quantity;
    p.name.assign(name);
  }
  void payment(std::string_view name, double amount) {
    for (auto& [n, total] : payments) {
      if (n == name) {
        total += amount;
        return;
      }
    }
    payments.emplace_back(std::string(name), amount);
  }

  const CostOf* costs_;
  std::unordered_map<std::string, size_t, TextHash, std::equal_to<>> productIndex_;
  std::vector<Product> products_;
};

}  // namespace bench

#endif  // SORVANTA_BENCH_DATA_REPORT_FIGURES_H_
