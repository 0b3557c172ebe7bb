// A report's figures summed over stored sales by the money rule: every sale
// counts with what it kept, wherever its refunds were made; the profit
// takes each product's stored cost on the quantities kept, in the
// product's unit (30 % of the line only for a product no longer stored);
// the best sellers keep their order on ties and the name of the oldest
// sale; payments keep their first order.
#include "reports/sales_tally.h"

#include <gtest/gtest.h>

#include <limits>

#include "data/json_codec.h"
#include "report_fixture.h"
#include "reports/report_load.h"
#include "reports/report_rows.h"

namespace sorvanta {
namespace {

using testing::awaitTask;
using testing::Line;
using testing::localAt;
using testing::Pay;

class SalesTallyTest : public testing::ReportFixture {
 protected:
  ReportFigures figuresOf(ReportDays range, std::shared_ptr<KnownCosts> known = nullptr) {
    return awaitTask(loadReportFigures(dataReportRecords(), range, known, nowInstant(), 2));
  }
  static ReportDays dec(unsigned first, unsigned last) {
    using namespace std::chrono;
    return {local_days(year(2026) / 12 / first), local_days(year(2026) / 12 / last) + days(1)};
  }
};

TEST_F(SalesTallyTest, EverySaleOfTheRangeCountsWithWhatItKept) {
  const Item rice = saveProduct("Rice", 3);
  saveSale(localAt(2026, 12, 16, 0, 0), 10, {{rice.id, "Rice", 5, 2}}, {{"Cash", 10}});
  saveSale(localAt(2026, 12, 16, 23, 59, 59, 900000), 20, {{rice.id, "Rice", 10, 2}},
           {{"Card", 20, "card"}});
  // Refunded in full: counted, then given back whole.
  saveSale(localAt(2026, 12, 16, 9), 50, {{rice.id, "Rice", 50, 1}}, {{"Cash", 50}},
           SaleStatus::refunded);
  // Refunded in part: one of its two given back by a refund record, which
  // is no sale.
  const Sale part = saveSale(localAt(2026, 12, 16, 10), 70, {{rice.id, "Rice", 35, 2}},
                             {{"Pix", 70, "other"}}, SaleStatus::partialRefunded);
  saveRefund(localAt(2026, 12, 16, 11), part, 35, {{rice.id, "Rice", 35, 1}});
  // The day before and the first instant of the next day are outside.
  saveSale(localAt(2026, 12, 15, 23, 59, 59, 999999), 100, {{rice.id, "Rice", 100, 1}});
  saveSale(localAt(2026, 12, 17, 0, 0), 200, {{rice.id, "Rice", 200, 1}});

  const ReportFigures f = figuresOf(dec(16, 16));
  EXPECT_EQ(f.totalRevenue, 150 - 50 - 35);
  EXPECT_EQ(f.salesCount, 4);
  EXPECT_EQ(f.averageSale, 16.25);
  EXPECT_EQ(f.estimatedProfit, (5 - 3) * 2 + (10 - 3) * 2 + (35 - 3) * 1);
  ASSERT_EQ(f.topProducts.size(), 1u);
  EXPECT_EQ(f.topProducts[0], (TopProduct{"Rice", 5}));
  // What each method took less what it handed back, in the order the pass
  // (newest first) met them.
  EXPECT_EQ(f.salesByPayment,
            (std::vector<PaymentTotal>{{"Card", 20}, {"Pix", 35}, {"Cash", 10}}));

  // No sale at all (10 Dec): zeros, no rows. A day of a refund record only
  // has no sale either.
  const ReportFigures none = figuresOf(dec(10, 10));
  EXPECT_EQ(none.totalRevenue, 0);
  EXPECT_EQ(none.salesCount, 0);
  EXPECT_EQ(none.averageSale, 0);
  EXPECT_EQ(none.estimatedProfit, 0);
  EXPECT_TRUE(none.topProducts.empty());
  EXPECT_TRUE(none.salesByPayment.empty());
}

TEST_F(SalesTallyTest, ARefundMadeAfterTheRangeEndedCountsWithItsSale) {
  const Item rice = saveProduct("Rice", 3);
  const Sale part = saveSale(localAt(2026, 12, 14, 10), 70, {{rice.id, "Rice", 35, 2}},
                             {{"Cash", 70}}, SaleStatus::partialRefunded);
  saveRefund(localAt(2026, 12, 15, 9), part, 35, {{rice.id, "Rice", 35, 1}});
  const ReportFigures monday = figuresOf(dec(14, 14));
  EXPECT_EQ(monday.salesCount, 1);
  EXPECT_EQ(monday.totalRevenue, 35);
  EXPECT_EQ(monday.salesByPayment, (std::vector<PaymentTotal>{{"Cash", 35}}));
  ASSERT_EQ(monday.topProducts.size(), 1u);
  EXPECT_EQ(monday.topProducts[0].quantity, 1);
  const ReportFigures tuesday = figuresOf(dec(15, 15));
  EXPECT_EQ(tuesday.salesCount, 0);
  EXPECT_EQ(tuesday.totalRevenue, 0);
}

TEST_F(SalesTallyTest, ProfitUsesEveryStoredCostAndThirtyPercentForAGoneProduct) {
  // The sold product is older than the newest 100: its real cost counts.
  const Item old = saveProduct("Old soap", 1.5);
  for (int i = 0; i < 101; ++i) saveProduct("Filler " + std::to_string(i), 9);
  const Item gone = saveProduct("Gone", 1);
  awaitTask(ItemRepository::remove(gone.id));
  saveSale(localAt(2026, 12, 16, 10), 0,
           {{old.id, "Old soap", 4, 3},   // (4 − 1.5) × 3 = 7.5
            {gone.id, "Gone", 10, 2},     // 10 × 2 × 0.3 = 6
            {"", "Typed in", 5, 1}});     // 5 × 0.3 = 1.5
  auto known = std::make_shared<KnownCosts>();
  EXPECT_DOUBLE_EQ(figuresOf(dec(16, 16), known).estimatedProfit, 7.5 + 6 + 1.5);

  // A weighed line counts its cost per kilogram on the amount weighed:
  // 1.235 kg at 7.49/kg costing 5.00/kg makes 1.235 x 2.49 = 3.07515.
  const Item cheese = saveProduct("Cheese", 5.00);
  saveSale(localAt(2026, 12, 17, 10), 9.25,
           {{cheese.id, "Cheese (1.235 kg)", 1.235 * 7.49, 1, 1.235}});
  EXPECT_EQ(figuresOf(dec(17, 17)).estimatedProfit, 3.08);
  EXPECT_EQ(known->at(old.id), 1.5);

  // A product whose read fails takes the cost an earlier load read.
  ReportRecords failing = dataReportRecords();
  failing.productById = [](std::string) -> QCoro::Task<std::optional<Item>> {
    throw std::runtime_error("box unreadable");
    co_return std::nullopt;
  };
  const ReportFigures f =
      awaitTask(loadReportFigures(failing, dec(16, 16), known, nowInstant(), 2));
  EXPECT_DOUBLE_EQ(f.estimatedProfit, 7.5 + 6 + 1.5);
  EXPECT_DOUBLE_EQ(
      awaitTask(loadReportFigures(failing, dec(16, 16), nullptr, nowInstant(), 2)).estimatedProfit,
      (12 + 20 + 5) * 0.3);
}

TEST_F(SalesTallyTest, TopProductsKeepTiesInOrderAndTheOldestSalesName) {
  std::vector<Item> p;
  for (int i = 0; i < 11; ++i) p.push_back(saveProduct("P" + std::to_string(i), 1));
  // Newest sale first in the pass: P0 at 09:00 is met first.
  saveSale(localAt(2026, 12, 16, 9), 1, {{p[0].id, "Old name", 1, 5}});
  saveSale(localAt(2026, 12, 16, 12), 1,
           {{p[0].id, "New name", 1, 5}, {p[1].id, "B", 1, 10}, {p[2].id, "C", 1, 10}});
  // Seven more with counts 9 to 3, and P10 with 1: the lowest drops out.
  for (int i = 3; i < 10; ++i) {
    saveSale(localAt(2026, 12, 16, 8, i), 1, {{p[i].id, "P" + std::to_string(i), 1, 12 - i}});
  }
  saveSale(localAt(2026, 12, 16, 7), 1, {{p[10].id, "Last", 1, 1}});
  const ReportFigures f = figuresOf(dec(16, 16));
  ASSERT_EQ(f.topProducts.size(), 10u);
  EXPECT_EQ(f.topProducts[0], (TopProduct{"Old name", 10}));  // the oldest sale's name
  EXPECT_EQ(f.topProducts[1], (TopProduct{"B", 10}));         // ties in first-met order
  EXPECT_EQ(f.topProducts[2], (TopProduct{"C", 10}));
  EXPECT_EQ(f.topProducts[3], (TopProduct{"P3", 9}));
  EXPECT_EQ(f.topProducts[9], (TopProduct{"P9", 3}));

  TopProductsModel model;
  model.setProducts(f.topProducts);
  EXPECT_EQ(model.value(0, "fill").toDouble(), 1.0);
  EXPECT_DOUBLE_EQ(model.value(9, "fill").toDouble(), 0.3);
  EXPECT_EQ(model.value(9, "place").toInt(), 10);
}

// Quantities come from stored sales, which a peer may plant: a count past
// the 64-bit range stays at its end instead of wrapping to a negative one.
TEST_F(SalesTallyTest, SoldQuantitiesStopAtTheEndOfTheRange) {
  const Item p = saveProduct("Planted", 1);
  const Item q = saveProduct("Below", 1);
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  saveSale(localAt(2026, 12, 16, 9), 1, {{p.id, "Planted", 1, kMax}, {q.id, "Below", 1, kMin}});
  saveSale(localAt(2026, 12, 16, 10), 1, {{p.id, "Planted", 1, 2}, {q.id, "Below", 1, -2}});
  const ReportFigures f = figuresOf(dec(16, 16));
  // "Below" sold less than nothing: not listed (it would be, at the top,
  // had its sum wrapped around to a positive count).
  ASSERT_EQ(f.topProducts.size(), 1u);
  EXPECT_EQ(f.topProducts[0], (TopProduct{"Planted", kMax}));
}

// A stored sale whose second line does not read counts nothing, not its
// total and first line only; the other sales of the range still count.
TEST_F(SalesTallyTest, ASaleThatDoesNotReadWholeCountsNothing) {
  const Item rice = saveProduct("Rice", 3);
  saveSale(localAt(2026, 12, 16, 9), 10, {{rice.id, "Rice", 5, 2}}, {{"Cash", 10}});
  Sale broken = saveSale(localAt(2026, 12, 16, 10), 40,
                         {{rice.id, "Rice", 5, 2}, {rice.id, "Rice", 5, 6}}, {{"Cash", 40}});
  std::string json = encodeJson(broken.toJson());
  json.replace(json.rfind(R"("quantity":6)"), 12, R"("quantity":"6")");
  awaitTask(OfflineDB::put("sales", broken.id, decodeJsonMap(json)));
  const ReportFigures f = figuresOf(dec(16, 16));
  EXPECT_EQ(f.totalRevenue, 10);
  EXPECT_EQ(f.salesCount, 1);
  EXPECT_EQ(f.topProducts, (std::vector<TopProduct>{{"Rice", 2}}));
  EXPECT_EQ(f.salesByPayment, (std::vector<PaymentTotal>{{"Cash", 10}}));
}

TEST(PaymentSharesTest, SharesAreWholeAndRoundedHalfAwayFromZero) {
  struct Case {
    double amount, revenue;
    int share;
  } const cases[] = {{1, 3, 33}, {2, 3, 67}, {1, 8, 13}, {3, 8, 38}, {5, 0, 0}, {5, -1, 0},
                     {10, 10, 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(paymentShare(c.amount, c.revenue), c.share) << c.amount << "/" << c.revenue;
  }
  PaymentSharesModel model;
  model.setTotals({{"Cash", 1}, {"Credit Card", 2}}, 3);
  EXPECT_EQ(model.value(0, "share").toInt(), 33);
  EXPECT_EQ(model.value(1, "share").toInt(), 67);
  EXPECT_EQ(model.value(1, "color").toString(), "#0A5AFF");
}

TEST(PaymentColorsTest, TheNameChoosesTheDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cash", "#4CAF50"},        {"CASH card", "#4CAF50"}, {"Credit Card", "#0A5AFF"},
      {"Cartão", "#9E9E9E"},      {"Other", "#E91E63"},     {"Pix", "#9E9E9E"}};
  for (const auto& [name, color] : cases) {
    EXPECT_EQ(paymentMethodColor(QString::fromUtf8(name)), color) << name;
  }
}

}  // namespace
}  // namespace sorvanta
