// Refunds on real boxes in a temporary Documents folder: stock and
// movements put back, statuses, refund records and their money, refusals
// that store nothing, and two refunds of one sale racing.
#include <gtest/gtest.h>

#include <numeric>

#include "data/catalog_repositories.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "pos/pos_test_support.h"
#include "sales/refunds.h"

namespace sorvanta {
namespace {

using testing::awaitTask;

class RefundsTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    testing::fillSession(session_);
    bread_ = product("Bread", 2.5, 10, true, std::nullopt);
    apples_ = product("Apples", 8, 5000, true, UnitDisplay::kg);
    bag_ = product("Bag", 1, 0, false, std::nullopt);
  }

  Item product(const char* name, double price, int64_t stock, bool tracked,
               std::optional<UnitDisplay> unit) {
    Item item{.id = generateId(), .storeId = session_.currentStore()->id, .name = name,
              .price = price, .stock = stock, .trackStock = tracked,
              .soldBy = unit ? SoldBy::fraction : SoldBy::each, .unitDisplay = unit,
              .isActive = true, .createdAt = now()};
    awaitTask(ItemRepository::save(item));
    return item;
  }

  static SaleItem line(const Item& item, int64_t quantity, double price = -1) {
    return SaleItem{.id = generateId(), .productId = item.id, .itemName = item.name,
                    .price = price < 0 ? item.price : price, .quantity = quantity};
  }
  static SaleItem inlineLine(const char* name, double price, int64_t quantity) {
    return SaleItem{.id = generateId(), .productId = "", .itemName = name, .price = price,
                    .quantity = quantity};
  }

  // Stores a paid sale of the lines; its total is `total` (the subtotal
  // when negative).
  Sale paidSale(std::vector<SaleItem> lines, double total = -1, double discount = 0) {
    Sale sale{.id = generateId(), .saleNumber = "260307-" + std::to_string(++numbers_),
              .storeId = session_.currentStore()->id, .shiftId = "5f00000000000000000000cc",
              .userId = "5f00000000000000000000bb", .userName = "Bruna", .items = lines,
              .payments = {{.type = "cash", .name = "Cash", .amount = 0}},
              .status = SaleStatus::paid, .createdAt = now()};
    for (const SaleItem& l : lines) sale.subtotal += l.price * static_cast<double>(l.quantity);
    sale.discountTotal = discount;
    sale.total = total < 0 ? sale.subtotal - discount : total;
    awaitTask(SaleRepository::save(sale));
    return sale;
  }

  RefundContext context() {
    RefundContext c{.user = session_.currentUser(), .store = session_.currentStore(),
                    .device = session_.currentDevice(), .shiftId = "shift-of-this-pc",
                    .newNumber = {}};
    c.newNumber = [this](Instant) -> QCoro::Task<std::string> {
      co_return "260307-R" + std::to_string(++refundNumbers_);
    };
    return c;
  }

  Refunds refunds(SalesRecords records = dataSalesRecords()) { return Refunds(std::move(records)); }

  static Sale storedSale(const std::string& id) {
    return Sale::fromJson(*awaitTask(OfflineDB::get("sales", id)));
  }
  static int64_t stockOf(const Item& item) { return awaitTask(ItemRepository::getById(item.id))->stock; }
  static size_t salesCount() { return static_cast<size_t>(awaitTask(OfflineDB::count("sales"))); }
  static std::vector<Inventory> movements() {
    std::vector<Inventory> out;
    for (const vorn::Map& m : awaitTask(OfflineDB::getAll("inventory"))) out.push_back(Inventory::fromJson(m));
    return out;
  }

  SessionController session_;
  Item bread_, apples_, bag_;
  int numbers_ = 0;
  int refundNumbers_ = 0;
};

TEST_F(RefundsTest, FullRefundPutsBackUnitsAndWeighedBaseUnitsWithTheSalesId) {
  SaleItem weighed = line(apples_, 1, 6.0);
  weighed.fractionQty = 0.75;
  const Sale sale = paidSale({line(bread_, 3), weighed});
  const size_t before = salesCount();

  awaitTask(refunds().refundSale(sale.id, context()));

  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
  EXPECT_EQ(salesCount(), before) << "a full refund stores no new sale";
  EXPECT_EQ(stockOf(bread_), 13);
  EXPECT_EQ(stockOf(apples_), 5750);
  const std::vector<Inventory> moved = movements();
  ASSERT_EQ(moved.size(), 2u);
  for (const Inventory& m : moved) {
    EXPECT_EQ(m.type, InventoryType::stockIn);
    EXPECT_EQ(m.reason, InventoryReason::refund);
    EXPECT_EQ(m.reference, sale.id);
  }
  std::vector<int64_t> quantities = {moved[0].quantity, moved[1].quantity};
  std::sort(quantities.begin(), quantities.end());
  EXPECT_EQ(quantities, (std::vector<int64_t>{3, 750}));
}

TEST_F(RefundsTest, PartialRefundsOfOneThenTwoOfThreeEndRefunded) {
  const Sale sale = paidSale({line(bread_, 3)});
  const Sale first = awaitTask(refunds().partialRefund(sale.id, {{0, 1}}, context()));
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::partialRefunded);
  EXPECT_EQ(first.originalSaleNumber, sale.saleNumber);
  EXPECT_EQ(first.status, SaleStatus::refunded);
  EXPECT_EQ(first.shiftId, sale.shiftId);
  EXPECT_EQ(first.posId, session_.currentDevice()->id);
  EXPECT_TRUE(first.payments.empty());
  EXPECT_FALSE(first.customerId.has_value());
  EXPECT_EQ(stockOf(bread_), 11);

  awaitTask(refunds().partialRefund(sale.id, {{0, 2}}, context()));
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
  EXPECT_EQ(stockOf(bread_), 13);
  // Nothing is left: a third is refused and stores nothing.
  const size_t before = salesCount();
  EXPECT_THROW(awaitTask(refunds().partialRefund(sale.id, {{0, 1}}, context())), RefundRefused);
  EXPECT_EQ(salesCount(), before);
}

TEST_F(RefundsTest, InlineLinesAreRefundedOneAtATime) {
  const Sale sale = paidSale({inlineLine("Gift wrap", 3, 1), inlineLine("Delivery", 7, 1)});
  const Sale first = awaitTask(refunds().partialRefund(sale.id, {{1, 1}}, context()));
  EXPECT_EQ(first.items.at(0).itemName, "Delivery");
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::partialRefunded);
  // The line refunded cannot go twice; the other still can.
  EXPECT_THROW(awaitTask(refunds().partialRefund(sale.id, {{1, 1}}, context())), RefundRefused);
  awaitTask(refunds().partialRefund(sale.id, {{0, 1}}, context()));
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
  EXPECT_TRUE(movements().empty()) << "inline lines move no stock";
}

TEST_F(RefundsTest, ASaleOlderThanTheNewestHundredIsRefundedInTwoParts) {
  const Sale old = paidSale({line(bread_, 2)});
  for (int i = 0; i < 120; ++i) paidSale({line(bag_, 1)});
  awaitTask(refunds().partialRefund(old.id, {{0, 1}}, context()));
  for (int i = 0; i < 5; ++i) paidSale({line(bag_, 1)});
  awaitTask(refunds().partialRefund(old.id, {{0, 1}}, context()));
  EXPECT_EQ(storedSale(old.id).status, SaleStatus::refunded);
  EXPECT_THROW(awaitTask(refunds().partialRefund(old.id, {{0, 1}}, context())), RefundRefused);
}

TEST_F(RefundsTest, AnEighteenSaleRefundedLineByLineGivesBackEighteen) {
  // 10.00 x 1 and 5.00 x 2 with a cart discount of 2.00.
  const Sale sale = paidSale({line(bread_, 1, 10), line(apples_, 2, 5)}, 18.0, 2.0);
  const Sale a = awaitTask(refunds().partialRefund(sale.id, {{0, 1}}, context()));
  const Sale b = awaitTask(refunds().partialRefund(sale.id, {{1, 1}}, context()));
  const Sale c = awaitTask(refunds().partialRefund(sale.id, {{1, 1}}, context()));
  EXPECT_DOUBLE_EQ(a.subtotal, 10.0);
  EXPECT_DOUBLE_EQ(a.total, 9.0);
  EXPECT_DOUBLE_EQ(a.subtotal - a.discountTotal + a.taxTotal, a.total);
  EXPECT_DOUBLE_EQ(a.total + b.total + c.total, 18.0);
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
}

// The shift open where the refund is made is the one its money left; the
// records keep the refunded sale's shift as they always have.
TEST_F(RefundsTest, ARefundNamesTheShiftWhoseDrawerItLeft) {
  const Sale whole = paidSale({line(bread_, 1)});
  awaitTask(refunds().refundSale(whole.id, context()));
  EXPECT_EQ(storedSale(whole.id).refundShiftId, "shift-of-this-pc");
  EXPECT_EQ(storedSale(whole.id).shiftId, whole.shiftId);

  const Sale part = paidSale({line(bread_, 2)});
  const Sale record = awaitTask(refunds().partialRefund(part.id, {{0, 1}}, context()));
  EXPECT_EQ(record.refundShiftId, "shift-of-this-pc");
  EXPECT_EQ(record.shiftId, part.shiftId);
  EXPECT_FALSE(storedSale(part.id).refundShiftId.has_value()) << "the money is in the record";

  // No shift open on this PC: "", which counts in no drawer.
  RefundContext noShift = context();
  noShift.shiftId.reset();
  const Sale last = awaitTask(refunds().partialRefund(part.id, {{0, 1}}, noShift));
  EXPECT_EQ(last.refundShiftId, "");
}

// A free line given back alone: its goods come back, nothing is handed back.
TEST_F(RefundsTest, AFreeLineIsRefundedAloneForNothing) {
  const Item toy = product("Toy", 0.0, 5, true, std::nullopt);
  const Sale sale = paidSale({line(bread_, 2, 1.0), line(toy, 1)}, 1.5, 0.5);
  const Sale gift = awaitTask(refunds().partialRefund(sale.id, {{1, 1}}, context()));
  EXPECT_EQ(gift.total, 0.0);
  EXPECT_EQ(stockOf(toy), 6);
  const Sale rest = awaitTask(refunds().partialRefund(sale.id, {{0, 2}}, context()));
  EXPECT_EQ(rest.total, 1.5);
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
}

TEST_F(RefundsTest, ASecondFullRefundOfAStaleEntryStoresNothingAndMovesNoStock) {
  const Sale sale = paidSale({line(bread_, 3)});
  awaitTask(refunds().refundSale(sale.id, context()));
  const std::vector<vorn::Map> salesBefore = awaitTask(OfflineDB::getAll("sales"));
  // The page still lists the sale as paid; the stored one decides.
  EXPECT_THROW(awaitTask(refunds().refundSale(sale.id, context())), RefundRefused);
  EXPECT_EQ(awaitTask(OfflineDB::getAll("sales")), salesBefore);
  EXPECT_EQ(stockOf(bread_), 13);
  EXPECT_EQ(movements().size(), 1u);
}

TEST_F(RefundsTest, InlineDeletedAndUntrackedLinesMoveNoStock) {
  const Item gone = product("Gone", 4, 7, true, std::nullopt);
  const Sale sale = paidSale({inlineLine("Service", 5, 1), line(gone, 1), line(bag_, 2)});
  awaitTask(ItemRepository::remove(gone.id));
  awaitTask(refunds().refundSale(sale.id, context()));
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
  EXPECT_TRUE(movements().empty());
  EXPECT_EQ(stockOf(bag_), 0);
  EXPECT_FALSE(awaitTask(ItemRepository::getById(gone.id)).has_value());
}

TEST_F(RefundsTest, APartialRefundWithoutATerminalStoresNothing) {
  const Sale sale = paidSale({line(bread_, 3)});
  session_.setCurrentDevice(std::nullopt);
  const size_t before = salesCount();
  EXPECT_THROW(awaitTask(refunds().partialRefund(sale.id, {{0, 1}}, context())), RefundRefused);
  EXPECT_EQ(salesCount(), before);
  EXPECT_EQ(storedSale(sale.id).status, SaleStatus::paid);
  EXPECT_EQ(stockOf(bread_), 10);
}

// Another PC's refund lands between this refund's read and its write.
TEST_F(RefundsTest, TwoRefundsOfOneSaleAtOnceStoreOne) {
  struct Case {
    const char* name;
    bool otherIsFull;
    bool thisIsFull;
  };
  for (const Case& c : {Case{"full then full", true, true}, Case{"partial then full", false, true},
                        Case{"full then partial", true, false}}) {
    SCOPED_TRACE(c.name);
    const Sale sale = paidSale({line(bread_, 1)});
    const int64_t stockBefore = stockOf(bread_);
    SalesRecords racing = dataSalesRecords();
    auto raced = std::make_shared<bool>(false);
    const auto plainWrite = racing.write;
    RefundContext other = context();
    const bool otherIsFull = c.otherIsFull;
    const std::string id = sale.id;
    racing.write = [raced, plainWrite, other, otherIsFull, id](std::vector<RecordWrite> writes) -> QCoro::Task<void> {
      if (!*raced) {
        *raced = true;
        Refunds elsewhere(dataSalesRecords());
        if (otherIsFull) {
          co_await elsewhere.refundSale(id, other);
        } else {
          std::vector<RefundPick> one;
          one.push_back(RefundPick{.line = 0, .quantity = 1});
          co_await elsewhere.partialRefund(id, std::move(one), other);
        }
      }
      co_await plainWrite(std::move(writes));
    };
    Refunds mine(racing);
    if (c.thisIsFull) {
      EXPECT_THROW(awaitTask(mine.refundSale(sale.id, context())), RefundRefused);
    } else {
      EXPECT_THROW(awaitTask(mine.partialRefund(sale.id, {{0, 1}}, context())), RefundRefused);
    }
    EXPECT_EQ(stockOf(bread_), stockBefore + 1) << "one refund's stock only";
    EXPECT_EQ(storedSale(sale.id).status, SaleStatus::refunded);
  }
}

}  // namespace
}  // namespace sorvanta
