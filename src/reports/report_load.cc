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

  // Every sold product's cost in one read; a failed read leaves the costs
  // an earlier load read.
  const std::vector<std::string> sold = tally.soldProducts();
  std::optional<ProductCosts> read;
  try {
    read = co_await records.productCosts(sold);
  } catch (const std::exception& e) {
    qCDebug(lcReports).noquote() << "loadReport: the products' costs unreadable:" << e.what();
  }
  for (const std::string& id : sold) {
    if (read && !read->unreadable.contains(id)) {
      if (const auto at = read->costs.find(id); at != read->costs.end()) {
        known.insert_or_assign(id, at->second);
      } else {
        known.erase(id);  // no stored product
      }
    }
  }
  co_return tally.finish(
      [&read, &known](std::string_view id) -> std::optional<double> {
        if (read && !read->unreadable.contains(id)) {
          const auto at = read->costs.find(id);
          return at != read->costs.end() ? std::optional<double>(at->second) : std::nullopt;
        }
        // Unreadable: the cost an earlier load read, if any.
        const auto before = known.find(std::string(id));
        return before != known.end() ? std::optional<double>(before->second) : std::nullopt;
      },
      decimals);
}

}  // namespace sorvanta
