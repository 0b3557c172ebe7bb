#include "reports/sales_tally.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "data/refunded_lines.h"
#include "data/saturating.h"

namespace sorvanta {

void SalesTally::add(const SaleView& sale) {
  // The fields read are few and read once: each is looked for in the
  // stored map.
  if (sale.status() != SaleStatus::paid) {
    if (sale.originalSaleNumber()) {
      refundRecords_.push_back(sale.decode());
      return;
    }
    // Summed once its refunds are known; its methods and products take
    // their places (and names) in the order met now.
    refunded_.push_back(sale.decode());
    sale.forEachPayment([&](const PaymentView& payment) {
      money_.addTaken(payment.type(), payment.name(), ExactAmount());
    });
    sale.forEachLine([&](const SaleLineView& line) {
      addLine(line.productId(), &line, 0.0, 0, std::nullopt);
    });
    return;
  }
  // The cart discount is no figure of a report: not read.
  money_.addSale(ExactAmount::of(sale.total()), ExactAmount());
  sale.forEachPayment([&](const PaymentView& payment) {
    money_.addTaken(payment.type(), payment.name(), ExactAmount::of(payment.amount()));
  });
  sale.forEachLine([&](const SaleLineView& line) {
    addLine(line.productId(), &line, line.price(), line.quantity(), line.fractionQty());
  });
}

std::vector<std::string> SalesTally::refundedSales() const {
  std::vector<std::string> numbers;
  numbers.reserve(refunded_.size());
  for (const Sale& sale : refunded_) numbers.push_back(sale.saleNumber);
  return numbers;
}

void SalesTally::addRefundRecords(const std::vector<Sale>& records) {
  std::unordered_set<std::string> known;
  for (const Sale& r : refundRecords_) known.insert(r.id);
  for (const Sale& r : records) {
    if (isRefundRecord(r) && known.insert(r.id).second) refundRecords_.push_back(r);
  }
}

void SalesTally::settle() {
  std::unordered_map<std::string_view, std::vector<const Sale*>> byNumber;
  for (const Sale& r : refundRecords_) byNumber[*r.originalSaleNumber].push_back(&r);
  static const std::vector<const Sale*> kNone;
  // The pass met them newest first; they are summed the same way.
  for (const Sale& sale : refunded_) {
    const auto found = byNumber.find(sale.saleNumber);
    const std::vector<const Sale*>& records = found != byNumber.end() ? found->second : kNone;
    money_.addSale(sale);
    for (const RefundMoney& refund : refundsOfSale(sale, records)) money_.addRefund(refund);

    RefundedQuantities refunded;
    if (records.empty()) {
      if (sale.status == SaleStatus::refunded) continue;  // given back whole: nothing kept
    } else {
      for (const Sale* r : records) addRefundedQuantities(*r, refunded);
    }
    const std::vector<int64_t> kept = refundableQuantities(sale, refunded);
    for (size_t i = 0; i < sale.items.size(); ++i) {
      if (kept[i] <= 0) continue;
      const SaleItem& line = sale.items[i];
      addLine(line.productId, nullptr, line.price, kept[i], line.fractionQty);
    }
  }
  refunded_.clear();
  refundRecords_.clear();
}

void SalesTally::addLine(std::string_view productId, const SaleLineView* named, double price,
                         int64_t quantity, std::optional<double> fractionQty) {
  auto at = productIndex_.find(productId);
  if (at == productIndex_.end()) {
    at = productIndex_.emplace(std::string(productId), products_.size()).first;
    Product added;
    added.id.assign(productId);
    products_.push_back(std::move(added));
  }
  Product& product = products_[at->second];
  // Sales come newest first: the last name written is the oldest sale's.
  if (named) product.name.assign(named->itemName());
  const double units = static_cast<double>(quantity);
  product.quantity = saturatingAdd(product.quantity, quantity);
  product.value += ExactAmount::of(price * units);
  product.amount += units * fractionQty.value_or(1.0);
}

std::vector<std::string> SalesTally::soldProducts() const {
  std::vector<std::string> ids;
  ids.reserve(products_.size());
  for (const Product& product : products_) {
    if (product.quantity > 0) ids.push_back(product.id);
  }
  return ids;
}

ReportFigures SalesTally::finish(const CostOf& costOf, int decimals) const {
  ReportFigures figures;
  const ExactAmount revenue = money_.net();
  figures.totalRevenue = revenue.rounded(decimals);
  figures.salesCount = money_.salesCount();
  const ExactAmount one = ExactAmount::ofMillionths(1);
  figures.averageSale =
      figures.salesCount > 0
          ? revenue.scaled(one, ExactAmount::ofMillionths(figures.salesCount)).rounded(decimals)
          : 0.0;
  ExactAmount profit;
  for (const Product& product : products_) {
    const std::optional<double> cost = costOf(product.id);
    const ExactAmount margin = ExactAmount::of(kUnknownCostMargin);
    profit += cost ? product.value - ExactAmount::of(*cost * product.amount)
                   : product.value.scaled(margin, ExactAmount::of(1.0));
  }
  figures.estimatedProfit = profit.rounded(decimals);

  std::vector<size_t> order;
  for (size_t i = 0; i < products_.size(); ++i) {
    if (products_[i].quantity > 0) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return products_[a].quantity > products_[b].quantity;
  });
  for (size_t i = 0; i < order.size() && i < kTopProducts; ++i) {
    const Product& product = products_[order[i]];
    figures.topProducts.push_back({product.name, product.quantity});
  }
  for (const PaymentSummary& p : money_.byName(decimals)) {
    figures.salesByPayment.push_back({p.name, p.amount});
  }
  return figures;
}

int paymentShare(double amount, double revenue) {
  if (!(revenue > 0.0)) return 0;
  return static_cast<int>(std::lround(amount / revenue * 100.0));
}

}  // namespace sorvanta
