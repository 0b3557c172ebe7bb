#include "reports/report_load.h"

#include <exception>
#include <optional>
#include <vector>

#include "reports/reports_log.h"

namespace sorvanta {

QCoro::Task<ReportFigures> loadReportFigures(ReportRecords records, ReportDays range,
                                             std::shared_ptr<KnownCosts> knownCosts, Instant now,
                                             int decimals) {
  KnownCosts& known = *(knownCosts ? knownCosts : (knownCosts = std::make_shared<KnownCosts>()));
  SalesTally tally;
  std::function<void(const SaleView&)> take = [&tally](const SaleView& sale) { tally.add(sale); };
  std::function<void()> restart = [&tally] { tally = SalesTally(); };
  const Instant from = rangeFirstInstant(range);
  const Instant to = rangeLastInstant(range);
  co_await records.visitSales(from, to, std::move(take), std::move(restart));
  if (to < now) {
    const std::vector<std::string> numbers = tally.refundedSales();
    for (const std::string& number : numbers) {
      const std::vector<Sale> found = co_await records.refundsOf(number);
      tally.addRefundRecords(found);
    }
  }
  tally.settle();

  std::unordered_map<std::string, std::optional<double>> costs;
  for (std::string& id : tally.soldProducts()) {
    std::optional<double> cost;
    try {
      const std::optional<Item> product = co_await records.productById(id);
      if (product) {
        cost = product->cost;
        known[id] = product->cost;
      } else {
        known.erase(id);
      }
    } catch (const std::exception& e) {
      qCDebug(lcReports).noquote() << "loadReport: product" << QString::fromStdString(id)
                                   << "unreadable:" << e.what();
      const auto before = known.find(id);
      if (before != known.end()) cost = before->second;
    }
    costs.emplace(std::move(id), cost);
  }
  co_return tally.finish(
      [&costs](std::string_view id) -> std::optional<double> {
        const auto at = costs.find(std::string(id));
        return at != costs.end() ? at->second : std::nullopt;
      },
      decimals);
}

}  // namespace sorvanta
