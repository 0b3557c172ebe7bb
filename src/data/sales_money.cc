#include "data/sales_money.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace sorvanta {
namespace {

constexpr int64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
constexpr int64_t kMillion = 1000000;
// Amounts are held within this many units, far beyond any shop's sums, so
// that sums of many of them stay within 64 bits.
constexpr double kLargestUnits = 9e12;

// a / b to the nearest whole number, halves away from zero (b > 0).
__int128 divideRounded(__int128 a, __int128 b) {
  const __int128 q = a / b;
  const __int128 r = a % b;
  if (r == 0) return q;
  const __int128 twice = (r < 0 ? -r : r) * 2;
  if (twice < b) return q;
  return a < 0 ? q - 1 : q + 1;
}

int clampedDecimals(int decimals) { return std::clamp(decimals, 0, 6); }

bool isCash(std::string_view type) { return type == "cash"; }

}  // namespace

// ---- ExactAmount ----

ExactAmount ExactAmount::of(double amount) {
  if (std::isnan(amount)) return {};
  const double held = std::clamp(amount, -kLargestUnits, kLargestUnits);
  return ofMillionths(std::llround(held * static_cast<double>(kMillion)));
}

ExactAmount ExactAmount::roundedTo(int decimals) const {
  const int64_t step = kPowersOfTen[6 - clampedDecimals(decimals)];
  return ofMillionths(static_cast<int64_t>(divideRounded(m_, step)) * step);
}

double ExactAmount::rounded(int decimals) const {
  const int d = clampedDecimals(decimals);
  const int64_t units = static_cast<int64_t>(divideRounded(m_, kPowersOfTen[6 - d]));
  // Both are whole numbers that a double holds exactly: the quotient is the
  // double nearest to the decimal.
  const double out = static_cast<double>(units) / static_cast<double>(kPowersOfTen[d]);
  return out == 0 ? 0.0 : out;
}

ExactAmount ExactAmount::scaled(ExactAmount num, ExactAmount den) const {
  if (den.m_ == 0) return {};
  __int128 a = static_cast<__int128>(m_) * num.m_;
  __int128 b = den.m_;
  if (b < 0) {
    a = -a;
    b = -b;
  }
  return ofMillionths(static_cast<int64_t>(divideRounded(a, b)));
}

// ---- The rule ----

bool isRefundRecord(const Sale& sale) {
  return sale.originalSaleNumber.has_value() && !sale.originalSaleNumber->empty();
}

std::string paymentTypeName(std::string_view type) {
  std::string name(type);
  if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
  }
  return name;
}

std::vector<PaymentAmount> handBack(const std::vector<PaymentSummary>& salePayments,
                                    ExactAmount before, ExactAmount amount) {
  // What the refunds of the sale have handed back through each payment
  // once `given` is handed back in all: the payments filled in order, cash
  // first, the rest in one more cash entry. One refund's share is the
  // difference between the fill after it and the fill before it.
  std::vector<const PaymentSummary*> order;
  for (const PaymentSummary& p : salePayments)
    if (isCash(p.type)) order.push_back(&p);
  for (const PaymentSummary& p : salePayments)
    if (!isCash(p.type)) order.push_back(&p);
  const auto fill = [&order](ExactAmount given) {
    std::vector<ExactAmount> out;
    ExactAmount left = given;
    for (const PaymentSummary* p : order) {
      const ExactAmount took = std::max(ExactAmount(), ExactAmount::of(p->amount));
      const ExactAmount share = std::clamp(left, ExactAmount(), took);
      out.push_back(share);
      left -= share;
    }
    out.push_back(left);  // beyond every payment
    return out;
  };
  const std::vector<ExactAmount> from = fill(before);
  const std::vector<ExactAmount> to = fill(before + amount);
  std::vector<PaymentAmount> out;
  for (size_t i = 0; i < order.size(); ++i) {
    const ExactAmount share = to[i] - from[i];
    if (share == ExactAmount()) continue;
    out.push_back({order[i]->type, order[i]->name, share});
  }
  const ExactAmount beyond = to.back() - from.back();
  if (beyond != ExactAmount()) {
    const bool cashFirst = !order.empty() && isCash(order.front()->type);
    out.push_back({"cash", cashFirst ? order.front()->name : paymentTypeName("cash"), beyond});
  }
  return out;
}

std::vector<RefundMoney> refundsOfSale(const Sale& sale, const std::vector<const Sale*>& records) {
  std::vector<const Sale*> mine;
  for (const Sale* r : records) {
    if (r && isRefundRecord(*r) && *r->originalSaleNumber == sale.saleNumber) mine.push_back(r);
  }
  std::stable_sort(mine.begin(), mine.end(), [](const Sale* a, const Sale* b) {
    return a->createdAt != b->createdAt ? a->createdAt < b->createdAt : a->id < b->id;
  });
  std::vector<RefundMoney> out;
  if (mine.empty()) {
    if (sale.status == SaleStatus::refunded) {
      const ExactAmount total = ExactAmount::of(sale.total);
      out.push_back({&sale, total, handBack(sale.payments, {}, total)});
    }
    return out;
  }
  ExactAmount before;
  for (const Sale* r : mine) {
    const ExactAmount amount = ExactAmount::of(r->total);
    out.push_back({r, amount, handBack(sale.payments, before, amount)});
    before += amount;
  }
  return out;
}

RefundMoney refundWithoutSale(const Sale& record) {
  const ExactAmount amount = ExactAmount::of(record.total);
  return {&record, amount, handBack({}, {}, amount)};
}

std::optional<std::string_view> refundShiftOf(const Sale& refund) {
  if (refund.refundShiftId) {
    if (refund.refundShiftId->empty()) return std::nullopt;
    return std::string_view(*refund.refundShiftId);
  }
  return std::string_view(refund.shiftId);
}

// ---- MoneyTally ----

void MoneyTally::addTo(std::vector<Entry>& entries, std::string_view key, std::string_view type,
                       ExactAmount amount) {
  for (Entry& e : entries) {
    if (e.key == key) {
      e.amount += amount;
      return;
    }
  }
  entries.push_back({std::string(key), std::string(type), amount});
}

void MoneyTally::addSale(ExactAmount total, ExactAmount discount) {
  ++salesCount_;
  gross_ += total;
  discounts_ += discount;
}

void MoneyTally::addTaken(std::string_view type, std::string_view name, ExactAmount amount) {
  if (isCash(type)) cashTaken_ += amount;
  addTo(types_, type, type, amount);
  addTo(names_, name, type, amount);
}

void MoneyTally::addRefund(ExactAmount amount) {
  ++refundsCount_;
  givenBack_ += amount;
}

void MoneyTally::addHandedBack(std::string_view type, std::string_view name, ExactAmount amount) {
  if (isCash(type)) cashHandedBack_ += amount;
  addTo(types_, type, type, -amount);
  addTo(names_, name, type, -amount);
}

void MoneyTally::addSale(const Sale& sale) {
  addSale(ExactAmount::of(sale.total), ExactAmount::of(sale.discountTotal));
  for (const PaymentSummary& p : sale.payments) addTaken(p.type, p.name, ExactAmount::of(p.amount));
}

void MoneyTally::addRefund(const RefundMoney& refund) {
  addRefund(refund.amount);
  for (const PaymentAmount& p : refund.handedBack) addHandedBack(p.type, p.name, p.amount);
}

std::vector<PaymentSummary> MoneyTally::summaries(const std::vector<Entry>& entries,
                                                  bool typeNames, int decimals) {
  std::vector<PaymentSummary> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) {
    out.push_back(
        {e.type, typeNames ? paymentTypeName(e.type) : e.key, e.amount.rounded(decimals)});
  }
  return out;
}

std::vector<PaymentSummary> MoneyTally::byType(int decimals) const {
  return summaries(types_, true, decimals);
}

std::vector<PaymentSummary> MoneyTally::byName(int decimals) const {
  return summaries(names_, false, decimals);
}

void addSalesWithRefunds(MoneyTally& tally, const std::vector<Sale>& records) {
  std::unordered_map<std::string_view, std::vector<const Sale*>> refundsByNumber;
  for (const Sale& r : records) {
    if (isRefundRecord(r)) refundsByNumber[*r.originalSaleNumber].push_back(&r);
  }
  static const std::vector<const Sale*> kNone;
  for (const Sale& sale : records) {
    if (isRefundRecord(sale)) continue;
    tally.addSale(sale);
    const auto found = refundsByNumber.find(sale.saleNumber);
    for (const RefundMoney& refund :
         refundsOfSale(sale, found != refundsByNumber.end() ? found->second : kNone)) {
      tally.addRefund(refund);
    }
  }
}

// ---- Refund amounts ----

ExactAmount linesValue(const std::vector<SaleItem>& lines) {
  ExactAmount value;
  for (const SaleItem& line : lines) {
    value += ExactAmount::of(line.price * static_cast<double>(line.quantity));
  }
  return value;
}

ExactAmount refundAmount(ExactAmount saleTotal, ExactAmount saleSubtotal, ExactAmount valueNow,
                         ExactAmount givenBefore, bool last, int decimals) {
  const ExactAmount nothing;
  if (last) return std::max(nothing, saleTotal - givenBefore);
  ExactAmount sharedSoFar = saleTotal.scaled(valueNow, saleSubtotal).roundedTo(decimals);
  // Lines worth more than the sale's subtotal (a damaged sale) still
  // give back no more than it took.
  if (saleTotal >= nothing) sharedSoFar = std::clamp(sharedSoFar, nothing, saleTotal);
  return std::max(nothing, sharedSoFar - givenBefore);
}

}  // namespace sorvanta
