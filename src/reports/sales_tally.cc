#include "reports/sales_tally.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/saturating.h"

namespace sorvanta {

void SalesTally::add(const SaleView& sale) {
  if (!isPaidSale(sale.status())) return;
  revenue_ = sumSaleTotals(revenue_, sale.total());
  ++count_;
  sale.forEachLine([&](const SaleLineView& line) {
    addLine(line.productId(), line.itemName(), line.price(), line.quantity());
  });
  sale.forEachPayment([&](const PaymentView& payment) { addPayment(payment.name(), payment.amount()); });
}

void SalesTally::addLine(std::string_view productId, std::string_view name, double price,
                         int64_t quantity) {
  auto at = productIndex_.find(productId);
  if (at == productIndex_.end()) {
    at = productIndex_.emplace(std::string(productId), products_.size()).first;
    products_.push_back({std::string(productId), {}, 0, 0.0});
  }
  Product& product = products_[at->second];
  // Sales come newest first: the last name written is the oldest sale's.
  product.name.assign(name);
  product.quantity = saturatingAdd(product.quantity, quantity);
  product.value += price * static_cast<double>(quantity);
}

void SalesTally::addPayment(std::string_view name, double amount) {
  for (PaymentTotal& total : payments_) {
    if (total.name == name) {
      total.amount += amount;
      return;
    }
  }
  payments_.push_back({std::string(name), amount});
}

std::vector<std::string> SalesTally::soldProducts() const {
  std::vector<std::string> ids;
  ids.reserve(products_.size());
  for (const Product& product : products_) ids.push_back(product.id);
  return ids;
}

ReportFigures SalesTally::finish(const CostOf& costOf) const {
  ReportFigures figures;
  figures.totalRevenue = revenue_;
  figures.salesCount = count_;
  figures.averageSale = count_ > 0 ? revenue_ / static_cast<double>(count_) : 0.0;
  for (const Product& product : products_) {
    const std::optional<double> cost = costOf(product.id);
    figures.estimatedProfit += cost ? product.value - *cost * static_cast<double>(product.quantity)
                                    : product.value * kUnknownCostMargin;
  }

  std::vector<size_t> order(products_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return products_[a].quantity > products_[b].quantity;
  });
  for (size_t i = 0; i < order.size() && i < kTopProducts; ++i) {
    const Product& product = products_[order[i]];
    figures.topProducts.push_back({product.name, product.quantity});
  }
  figures.salesByPayment = payments_;
  return figures;
}

int paymentShare(double amount, double revenue) {
  if (!(revenue > 0.0)) return 0;
  return static_cast<int>(std::lround(amount / revenue * 100.0));
}

}  // namespace sorvanta
