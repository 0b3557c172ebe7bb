#include "reports/report_load.h"

#include <exception>
#include <optional>
#include <vector>

#include "reports/reports_log.h"

namespace sorvanta {

QCoro::Task<ReportFigures> loadReportFigures(ReportRecords records, ReportDays range,
                                             std::shared_ptr<KnownCosts> knownCosts, Instant now,
                                             int decimals) {
  if (records.serverFigures) {
    std::optional<ReportFigures> computed = co_await records.serverFigures(range, decimals);
    if (computed) co_return std::move(*computed);
  }
  KnownCosts& known = *(knownCosts ? knownCosts : (knownCosts = std::make_shared<KnownCosts>()));
  SalesTally tally;
  std::function<void(const SaleView&)> take = [&tally](const SaleView& sale) { tally.add(sale); };
  const Instant from = rangeFirstInstant(range);
  const Instant to = rangeLastInstant(range);
  co_await records.visitSales(from, to, std::move(take));
  if (to < now) {
    const std::vector<std::string> numbers = tally.refundedSales();
    for (const std::string& number : numbers) {
      const std::vector<Sale> found = co_await records.refundsOf(number);
      tally.addRefundRecords(found);
    }
  }
  tally.settle();

  // Every sold product's cost in one read; a failed read leaves the costs
  // an earlier load read.
  const std::vector<std::string> sold = tally.soldProducts();
  std::optional<ProductCosts> read;
  try {
    read = co_await records.productCosts(sold);
  } catch (const std::exception& e) {
    qCDebug(lcReports).noquote() << "loadReport: the products' costs unreadable:" << e.what();
  }
  std::unordered_map<std::string, std::optional<double>> costs;
  for (const std::string& id : sold) {
    std::optional<double> cost;
    if (read && !read->unreadable.contains(id)) {
      if (const auto at = read->costs.find(id); at != read->costs.end()) {
        cost = at->second;
        known[id] = at->second;
      } else {
        known.erase(id);  // no stored product
      }
    } else if (const auto before = known.find(id); before != known.end()) {
      cost = before->second;
    }
    costs.emplace(id, cost);
  }
  co_return tally.finish(
      [&costs](std::string_view id) -> std::optional<double> {
        const auto at = costs.find(std::string(id));
        return at != costs.end() ? at->second : std::nullopt;
      },
      decimals);
}

}  // namespace sorvanta
