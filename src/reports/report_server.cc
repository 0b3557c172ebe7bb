#include "reports/report_server.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "data/box_names.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/field_reader.h"
#include "data/record_access.h"
#include "data/sales_repositories.h"
#include "data/server_reads.h"
#include "reports/report_load.h"

namespace sorvanta {
namespace {

using std::chrono::local_days;

std::string dayText(local_days day) {
  const std::chrono::year_month_day date(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                unsigned(date.day()));
  return text;
}

std::optional<local_days> dayOf(std::string_view text) {
  int y = 0;
  unsigned m = 0, d = 0;
  char rest = 0;
  if (text.size() != 10 ||
      std::sscanf(std::string(text).c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &rest) != 3) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(y), std::chrono::month(m),
                                         std::chrono::day(d)};
  if (!date.ok()) return std::nullopt;
  return local_days(date);
}

QCoro::Task<> visitSalesIn(BoxOpener opener, Instant from, Instant to,
                           std::function<void(const SaleView&)> take,
                           std::function<void()> restart) {
  auto between = [opener, from, to]() -> std::unique_ptr<Query> {
    auto query = std::make_unique<LocalQuery>(boxes::kSales, opener);
    selectSalesBetween(*query, from, to);
    return query;
  };
  co_await visitReadableSales(std::move(between), std::move(take), std::move(restart));
}

QCoro::Task<std::vector<Sale>> refundsIn(BoxOpener opener, std::string saleNumber) {
  auto query = std::make_unique<LocalQuery>(boxes::kSales, std::move(opener));
  selectRefundsOf(*query, std::move(saleNumber));
  co_return co_await record_access::select<Sale>(std::move(query));
}

QCoro::Task<ProductCosts> costsIn(BoxOpener opener, std::vector<std::string> ids) {
  co_return readProductCosts(*opener(boxes::kItems), ids);
}

// The result of a task whose every read completes at once (reads of local
// boxes), without an event loop.
template <typename T>
T completedAtOnce(QCoro::Task<T> task) {
  std::optional<T> result;
  std::exception_ptr error;
  bool done = false;
  auto runner = [&]() -> QCoro::Task<> {
    try {
      result.emplace(co_await task);
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
  };
  auto running = runner();
  if (!done) throw std::logic_error("the report's reads did not complete at once");
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

vorn::Map reportOnServer(const vorn::Map& body, const BoxOpener& opener) {
  const FieldReader fields(body, "report request");
  std::optional<local_days> start, end;
  int64_t decimals = -1;
  try {
    start = dayOf(fields.text("start"));
    end = dayOf(fields.text("end"));
    decimals = fields.integer("decimals");
  } catch (const std::exception& e) {
    throw ServerReadRefused(e.what());
  }
  if (!start || !end || *end <= *start) throw ServerReadRefused("the report's days do not read");
  if (decimals < 0 || decimals > 6) throw ServerReadRefused("the report's decimals are not 0 to 6");
  return figuresToMap(completedAtOnce(loadReportFigures(
      boxReportRecords(opener), ReportDays{*start, *end}, nullptr, now(), static_cast<int>(decimals))));
}

}  // namespace

vorn::Map reportRequestBody(const ReportDays& range, int decimals) {
  return vorn::Map{{"start", dayText(range.start)},
                   {"end", dayText(range.end)},
                   {"decimals", static_cast<int64_t>(decimals)}};
}

vorn::Map figuresToMap(const ReportFigures& figures) {
  vorn::List top;
  for (const TopProduct& p : figures.topProducts) {
    top.push_back(vorn::Map{{"name", p.name}, {"quantity", p.quantity}});
  }
  vorn::List payments;
  for (const PaymentTotal& p : figures.salesByPayment) {
    payments.push_back(vorn::Map{{"name", p.name}, {"amount", p.amount}});
  }
  return vorn::Map{{"totalRevenue", figures.totalRevenue},
                   {"salesCount", figures.salesCount},
                   {"averageSale", figures.averageSale},
                   {"estimatedProfit", figures.estimatedProfit},
                   {"topProducts", std::move(top)},
                   {"salesByPayment", std::move(payments)}};
}

ReportFigures figuresFromMap(const vorn::Map& map) {
  const FieldReader fields(map, "report figures");
  ReportFigures figures;
  figures.totalRevenue = fields.number("totalRevenue");
  figures.salesCount = fields.integer("salesCount");
  figures.averageSale = fields.number("averageSale");
  figures.estimatedProfit = fields.number("estimatedProfit");
  for (const vorn::Map* p : fields.maps("topProducts")) {
    const FieldReader product(*p, "top product");
    figures.topProducts.push_back({product.text("name"), product.integer("quantity")});
  }
  for (const vorn::Map* p : fields.maps("salesByPayment")) {
    const FieldReader payment(*p, "payment total");
    figures.salesByPayment.push_back({payment.text("name"), payment.number("amount")});
  }
  return figures;
}

ReportRecords boxReportRecords(BoxOpener opener) {
  ReportRecords records;
  records.visitSales = [opener](Instant from, Instant to, std::function<void(const SaleView&)> take,
                                std::function<void()> restart) {
    return visitSalesIn(opener, from, to, std::move(take), std::move(restart));
  };
  records.refundsOf = [opener](std::string number) { return refundsIn(opener, std::move(number)); };
  records.productCosts = [opener](std::vector<std::string> ids) {
    return costsIn(opener, std::move(ids));
  };
  return records;
}

void registerReportServerRead() {
  setServerRead(boxes::kSales, std::string(kReportServerRead), &reportOnServer);
}

}  // namespace sorvanta
