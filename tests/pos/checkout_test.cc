// Checkout on real boxes in a temporary Documents folder: the stored sale,
// stock and movements, the failures, a retry after a failed write or a lost
// answer, a product sold meanwhile, and the sale number's redraw.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

#include "data/catalog_repositories.h"
#include "data/iso8601.h"
#include "data/offline_db.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "data/time_zone.h"
#include "pos/checkout.h"
#include "pos/pos_controller.h"
#include "pos/pos_test_support.h"

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

// 10:15:30 local time (UTC-3) on 7 March 2026.
const Instant kCheckoutAt =
    Instant(sys_days(year(2026) / March / 7) + hours(13) + minutes(15) + seconds(30));
const Instant kCatalogueAt = kCheckoutAt - days(30);

using testing::draws;

class CheckoutTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    testing::fillSession(session_);
    const std::string store = session_.currentStore()->id;
    const auto make = [&](const char* name, double price, int64_t stock, bool tracked,
                          std::optional<UnitDisplay> unit) {
      Item item{.id = generateId(),
                .storeId = store,
                .name = name,
                .sku = std::string("SKU-") + name,
                .price = price,
                .cost = price / 2,
                .stock = stock,
                .trackStock = tracked,
                .soldBy = unit ? SoldBy::fraction : SoldBy::each,
                .unitDisplay = unit,
                .isActive = true,
                .createdAt = kCatalogueAt};
      awaitTask(ItemRepository::save(item));
      return item;
    };
    apples_ = make("Apples", 10, 10000, true, UnitDisplay::kg);
    rope_ = make("Rope", 2, 1000, true, UnitDisplay::meter);
    cable_ = make("Cable", 4, 500, true, UnitDisplay::meter);
    soda_ = make("Soda", 5, 1, true, std::nullopt);
    bag_ = make("Bag", 1, 0, false, std::nullopt);
    clock_.set(kCheckoutAt);
  }

  std::unique_ptr<PosController> controller(PosRecords records = {},
                                            RandomSource random = draws({10, 30, 16})) {
    PosServices services;
    services.session = &session_;
    services.records = withDataDefaults(std::move(records));
    services.notify = notices_.sink();
    services.random = std::move(random);
    return std::make_unique<PosController>(std::move(services));
  }

  // Pays the cart's total as the payment dialog does before each press.
  static std::optional<Sale> pay(PosController& pos, double received) {
    pos.addPayment("cash", "Dinheiro", pos.total());
    return awaitTask(pos.completeSale(received, received - pos.total()));
  }

  static Item stored(const Item& item) { return *awaitTask(ItemRepository::getById(item.id)); }
  static int64_t count(const char* box) { return awaitTask(OfflineDB::count(box)); }

  FixedOffsetTimeZone zone_{hours(-3)};
  ScopedTimeZone scopedZone_{zone_};
  ManualClock clock_{kCatalogueAt};
  ScopedClock scopedClock_{clock_};
  SessionController session_;
  testing::Notices notices_;
  Item apples_, rope_, cable_, soda_, bag_;
};

TEST_F(CheckoutTest, StoresTheSaleInItsMapForm) {
  auto pos = controller();
  pos->addProduct(soda_);
  pos->addWeighedItem(apples_, 1.5);
  pos->addCustomItem("Gift wrap", 2.5);
  pos->setSelectedCustomer(Customer{.id = "5f00000000000000000000ee", .name = "Rita"});
  pos->setDiscountPreset(
      Discount{.id = "d1", .name = "10%", .value = 10, .type = DiscountType::percentage});
  pos->addPayment("cash", "Dinheiro", 23.85);
  const std::optional<Sale> sale = awaitTask(pos->completeSale(30, 30 - 23.85));
  ASSERT_TRUE(sale.has_value());
  EXPECT_TRUE(notices_.shown.empty());

  const std::vector<SaleItem>& lines = pos->cart().lines();
  ASSERT_EQ(lines.size(), 3u);
  const Sale expected{
      .id = sale->id,
      .saleNumber = "260307-K4Q",
      .originalSaleNumber = std::nullopt,
      .storeId = "5f0000000000000000000001",
      .shiftId = "5f00000000000000000000cc",
      .userId = "5f00000000000000000000bb",
      .userName = "Bruna",
      .posId = "5f00000000000000000000dd",
      .posName = "Caixa 1",
      .customerId = "5f00000000000000000000ee",
      .customerName = "Rita",
      .items = {SaleItem{.id = lines[0].id,
                         .productId = soda_.id,
                         .itemName = "Soda",
                         .price = 5,
                         .quantity = 1,
                         .discountAmount = 0,
                         .taxAmount = 0.8},
                SaleItem{.id = lines[1].id,
                         .productId = apples_.id,
                         .itemName = "Apples (1.5 kg)",
                         .price = 15,
                         .quantity = 1,
                         .discountAmount = 0,
                         .taxAmount = 2.4,
                         .fractionQty = 1.5},
                SaleItem{.id = lines[2].id,
                         .productId = "",
                         .itemName = "Gift wrap",
                         .price = 2.5,
                         .quantity = 1,
                         .discountAmount = 0,
                         .taxAmount = 0.4}},
      .payments = {PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = 23.85}},
      .subtotal = 22.5,
      .discountTotal = 2.25,
      .taxTotal = 0.8 + 2.4 + 0.4,
      .total = 23.85,
      .amountReceived = 30,
      .change = 6.15,  // 30 - 23.85 is 6.149999999999999 in binary
      .notes = std::nullopt,
      .status = SaleStatus::paid,
      .synced = false,
      .createdAt = kCheckoutAt,
      .updatedAt = kCheckoutAt};
  const std::optional<vorn::Map> map = awaitTask(OfflineDB::get("sales", sale->id));
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(*map, expected.toJson());
  EXPECT_EQ(*sale, expected);
  EXPECT_EQ(*map->find("createdAt"), vorn::Value("2026-03-07T10:15:30.000"));
  EXPECT_EQ(*map->find("status"), vorn::Value("paid"));
  EXPECT_EQ(*map->find("change"), vorn::Value(6.15));
  EXPECT_EQ(count("sales"), 1);
  EXPECT_EQ(pos->lastSale(), expected);
  EXPECT_FALSE(pos->isProcessing());
}

TEST_F(CheckoutTest, TakesStockOfTrackedProductsOnly) {
  auto pos = controller();
  pos->addWeighedItem(apples_, 1.5);
  pos->addWeighedItem(rope_, 0.75);
  pos->addWeighedItem(cable_, 0.125);
  for (int i = 0; i < 3; ++i) pos->addProduct(soda_);
  pos->addProduct(bag_);
  pos->addCustomItem("Gift wrap", 2.5);
  // Renamed after it went into the cart: the movement names the stored product.
  Item renamed = apples_;
  renamed.name = "Apples Gala";
  awaitTask(ItemRepository::save(renamed));

  const std::optional<Sale> sale = pay(*pos, 100);
  ASSERT_TRUE(sale.has_value());

  struct Expected {
    const Item& item;
    const char* name;
    int64_t taken;
    int64_t stock;
  };
  const Expected expected[] = {{apples_, "Apples Gala", 1500, 8500},
                               {rope_, "Rope", 75, 925},
                               {cable_, "Cable", 13, 487},
                               {soda_, "Soda", 3, -2}};
  for (const Expected& e : expected) {
    Item before = e.item;
    before.name = e.name;
    EXPECT_EQ(stored(e.item), before.copyWith(e.stock, kCheckoutAt)) << e.name;
    const std::vector<Inventory> moves = awaitTask(InventoryRepository::byItem(e.item.id));
    ASSERT_EQ(moves.size(), 1u) << e.name;
    EXPECT_EQ(moves[0], (Inventory{.id = moves[0].id,
                                   .storeId = "5f0000000000000000000001",
                                   .itemId = e.item.id,
                                   .itemName = e.name,
                                   .quantity = e.taken,
                                   .type = InventoryType::stockOut,
                                   .reason = InventoryReason::sale,
                                   .reference = sale->id,
                                   .notes = std::nullopt,
                                   .userId = "5f00000000000000000000bb",
                                   .userName = "Bruna",
                                   .synced = false,
                                   .createdAt = kCheckoutAt}));
  }
  // The product that tracks no stock is not written, the line typed in by
  // hand has no product: no movement for either.
  EXPECT_EQ(stored(bag_), bag_);
  EXPECT_EQ(count("inventory"), 4);
}

TEST_F(CheckoutTest, WithoutShiftOrTerminalNothingIsStored) {
  for (const bool shift : {false, true}) {
    testing::fillSession(session_, shift, !shift);
    notices_.shown.clear();
    auto pos = controller();
    pos->addWeighedItem(apples_, 1.5);
    EXPECT_FALSE(pay(*pos, 20).has_value());
    EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
    EXPECT_FALSE(pos->isProcessing());
    EXPECT_FALSE(pos->hasLastSale());
  }
  EXPECT_EQ(count("sales"), 0);
  EXPECT_EQ(count("inventory"), 0);
  EXPECT_EQ(stored(apples_), apples_);
}

// The payment dialog of the counter: a press that stored nothing leaves its
// payment in the cart (as the dialog's failure path says), and the next
// press pays again from scratch, so the stored sale carries one payment.
TEST_F(CheckoutTest, APressAfterAFailedOneStoresOnePayment) {
  testing::fillSession(session_, /*withShift=*/false);
  PosServices services;
  services.session = &session_;
  services.records = dataPosRecords();
  services.notify = notices_.sink();
  services.random = draws({10, 30, 16});
  services.paymentMethods = [] {
    return std::vector<PaymentMethod>{PaymentMethod{
        .id = "default", .type = PaymentType::cash, .name = "Dinheiro", .isActive = true}};
  };
  PosController pos(std::move(services));
  pos.addProduct(soda_);
  PaymentForm& form = *pos.dialogs()->payment();
  pos.dialogs()->openPayment();
  ASSERT_TRUE(form.isOpen());
  form.pressKey("1");
  form.pressKey("0");

  EXPECT_FALSE(awaitTask(form.complete()));
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
  EXPECT_EQ(pos.cart().payments().size(), 1u);
  EXPECT_TRUE(form.isOpen());
  EXPECT_FALSE(form.isCompleted());

  testing::fillSession(session_);
  ASSERT_TRUE(awaitTask(form.complete()));
  EXPECT_TRUE(form.isCompleted());
  const std::vector<Sale> sales = awaitTask(SaleRepository::latest());
  ASSERT_EQ(sales.size(), 1u);
  ASSERT_EQ(sales[0].payments.size(), 1u);
  EXPECT_EQ(sales[0].payments[0].amount, 5.8);  // 5 and 16 % tax
  EXPECT_EQ(sales[0].payments[0].type, "cash");
  EXPECT_EQ(sales[0].amountReceived, 10);
  EXPECT_EQ(sales[0].change, 4.2);

  // New sale: the cart is empty and the dialog closed.
  pos.dialogs()->newSale();
  EXPECT_FALSE(form.isOpen());
  EXPECT_TRUE(pos.cart().empty());
  EXPECT_FALSE(pos.hasLastSale());
}

// The sale, its stock and its movements are one write: a write that fails
// stores nothing, and the next press stores the sale once with each line
// moved once, under the number drawn the first time.
TEST_F(CheckoutTest, AFailedWriteStoresNothingAndTheNextPressStoresTheSaleOnce) {
  int writes = 0;
  PosRecords r = dataPosRecords();
  const auto write = r.write;
  r.write = [&, write](std::vector<RecordWrite> batch) -> QCoro::Task<void> {
    if (++writes == 1) throw std::runtime_error("disk full");
    co_await write(std::move(batch));
  };
  auto pos = controller(r);
  pos->addWeighedItem(apples_, 1.5);
  pos->addProduct(soda_);
  pos->addWeighedItem(rope_, 0.75);

  EXPECT_FALSE(pay(*pos, 50).has_value());
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
  EXPECT_FALSE(pos->hasLastSale());
  EXPECT_FALSE(pos->isProcessing());
  EXPECT_EQ(count("sales"), 0);
  EXPECT_EQ(count("inventory"), 0);
  EXPECT_EQ(stored(apples_).stock, 10000);

  // Pressed again: the payment dialog pays from scratch (nothing was stored).
  pos->clearPayments();
  const std::optional<Sale> sale = pay(*pos, 50);
  ASSERT_TRUE(sale.has_value());
  EXPECT_EQ(sale->saleNumber, "260307-K4Q");
  EXPECT_EQ(pos->lastSale(), sale);
  EXPECT_EQ(sale->payments.size(), 1u);
  EXPECT_EQ(awaitTask(SaleRepository::latest()), std::vector<Sale>{*sale});
  EXPECT_EQ(stored(apples_).stock, 8500);
  EXPECT_EQ(stored(soda_).stock, 0);
  EXPECT_EQ(stored(rope_).stock, 925);
  for (const Item* item : {&apples_, &soda_, &rope_}) {
    EXPECT_EQ(awaitTask(InventoryRepository::byItem(item->id)).size(), 1u) << item->name;
  }

  // Once more: the same sale, nothing written.
  EXPECT_EQ(pay(*pos, 50), sale);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(count("inventory"), 3);
  EXPECT_EQ(count("sales"), 1);
}

// A write whose answer was lost (a LAN client's request that the server
// applied): the next press finds the sale stored and takes no stock again.
TEST_F(CheckoutTest, AWriteWhoseAnswerWasLostIsNotStoredTwice) {
  int writes = 0;
  PosRecords r = dataPosRecords();
  const auto write = r.write;
  r.write = [&, write](std::vector<RecordWrite> batch) -> QCoro::Task<void> {
    co_await write(std::move(batch));
    if (++writes == 1) throw std::runtime_error("no reply within 10000 ms");
  };
  auto pos = controller(r);
  pos->addProduct(soda_);
  pos->addWeighedItem(apples_, 1.5);
  EXPECT_FALSE(pay(*pos, 50).has_value());
  const std::optional<Sale> sale = pay(*pos, 50);
  ASSERT_TRUE(sale.has_value());
  EXPECT_EQ(awaitTask(SaleRepository::latest()), std::vector<Sale>{*sale});
  EXPECT_EQ(pos->lastSale(), sale);
  EXPECT_EQ(stored(soda_).stock, 0);
  EXPECT_EQ(stored(apples_).stock, 8500);
  EXPECT_EQ(count("inventory"), 2);
}

// Another PC sells the same product between this checkout's read and its
// write: the product is read again, and both decrements stay.
TEST_F(CheckoutTest, AProductSoldMeanwhileIsReadAgainAndKeepsBothDecrements) {
  int reads = 0;
  int sold = 0;  // units the other PC sold, one at each read but the last
  const int soldElsewhere = 3;
  PosRecords r = dataPosRecords();
  const auto read = r.read;
  r.read = [&, read](std::string box, std::string key) -> QCoro::Task<std::optional<vorn::Map>> {
    std::optional<vorn::Map> got = co_await read(box, key);
    if (key == apples_.id && ++reads <= soldElsewhere) {
      const Item other = *co_await ItemRepository::getById(apples_.id);
      co_await ItemRepository::save(other.copyWith(other.stock - 100, kCheckoutAt));
      sold += 100;
    }
    co_return got;
  };
  auto pos = controller(r);
  pos->addWeighedItem(apples_, 1.5);
  pos->addProduct(soda_);
  ASSERT_TRUE(pay(*pos, 50).has_value());
  EXPECT_EQ(reads, soldElsewhere + 1);
  EXPECT_EQ(stored(apples_).stock, 10000 - sold - 1500);
  EXPECT_EQ(stored(soda_).stock, 0);
  EXPECT_EQ(count("inventory"), 2);
  EXPECT_EQ(count("sales"), 1);
}

TEST_F(CheckoutTest, GivesUpWhenTheProductKeepsChanging) {
  PosRecords r = dataPosRecords();
  const auto read = r.read;
  int reads = 0;
  r.read = [&, read](std::string box, std::string key) -> QCoro::Task<std::optional<vorn::Map>> {
    std::optional<vorn::Map> got = co_await read(box, key);
    ++reads;
    const Item other = *co_await ItemRepository::getById(soda_.id);
    co_await ItemRepository::save(other.copyWith(other.stock + 1, kCheckoutAt));
    co_return got;
  };
  auto pos = controller(r);
  pos->addProduct(soda_);
  EXPECT_FALSE(pay(*pos, 10).has_value());
  EXPECT_EQ(reads, Checkout::kMaxStockAttempts);
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
  EXPECT_EQ(count("sales"), 0);
  EXPECT_EQ(count("inventory"), 0);
}

// Once checkout stored the sale, the cart is that sale until the next one:
// every change is refused and said so, another press gives that sale as
// stored and stores nothing new, and a new sale starts from an empty,
// unlocked cart.
TEST_F(CheckoutTest, AStoredSalesCartCannotChangeUntilTheNextSale) {
  PosRecords r = dataPosRecords();
  PosServices services;
  services.session = &session_;
  services.records = r;
  services.notify = notices_.sink();
  services.random = draws({10, 30, 16});
  services.paymentMethods = [] {
    return std::vector<PaymentMethod>{PaymentMethod{
        .id = "default", .type = PaymentType::cash, .name = "Dinheiro", .isActive = true}};
  };
  PosController pos(std::move(services));
  pos.addProduct(soda_);
  pos.addWeighedItem(apples_, 1.5);
  PaymentForm& form = *pos.dialogs()->payment();
  pos.dialogs()->openPayment();
  for (const char* key : {"5", "0"}) form.pressKey(key);
  ASSERT_TRUE(awaitTask(form.complete()));
  ASSERT_EQ(count("sales"), 1);
  EXPECT_TRUE(pos.saleStored());
  const std::vector<SaleItem> lines = pos.cart().lines();
  const double total = pos.total();
  form.closeForm();

  // Every change of the lines, the discount and the customer is refused.
  notices_.shown.clear();
  pos.addProduct(bag_);
  pos.addWeighedItem(apples_, 0.5);
  pos.addCustomItem("Gift wrap", 3);
  pos.setLineQuantity(0, 4);
  pos.removeLine(1);
  pos.setManualDiscount(2);
  pos.setSelectedCustomer(Customer{.id = "c1", .name = "Ana"});
  pos.dialogs()->openInlineItem();
  pos.dialogs()->openDiscount();
  EXPECT_EQ(notices_.shown, std::vector<std::string>(9, "info:pos.sale_locked"));
  EXPECT_EQ(pos.cart().lines(), lines);
  EXPECT_EQ(pos.total(), total);
  EXPECT_FALSE(pos.hasDiscount());
  EXPECT_FALSE(pos.selectedCustomer().has_value());
  EXPECT_FALSE(pos.dialogs()->anyOpen());

  // Another press, with another amount typed, gives that sale as stored.
  notices_.shown.clear();
  pos.dialogs()->openPayment();
  for (const char* key : {"1", "0", "0"}) form.pressKey(key);
  ASSERT_TRUE(awaitTask(form.complete()));
  EXPECT_TRUE(notices_.shown.empty());
  const std::vector<Sale> sales = awaitTask(SaleRepository::latest());
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0].items, lines);
  EXPECT_EQ(sales[0].total, total);
  EXPECT_EQ(sales[0].amountReceived, 50);
  EXPECT_EQ(pos.lastSale()->total, total);
  EXPECT_EQ(form.change(), sales[0].change);
  EXPECT_EQ(stored(soda_).stock, 0);
  EXPECT_EQ(stored(apples_).stock, 8500);

  // The next sale starts from an empty cart that takes lines again.
  pos.dialogs()->newSale();
  EXPECT_FALSE(pos.saleStored());
  EXPECT_TRUE(pos.cart().empty());
  pos.addProduct(bag_);
  EXPECT_EQ(pos.cart().lines().size(), 1u);
}

TEST_F(CheckoutTest, AProductOnTwoLinesIsLoweredByBoth) {  // The cart never holds a product twice, but a sale may: each line counts.
  auto checkout = std::make_shared<Checkout>(dataPosRecords(), draws({1, 2, 3}));
  Sale sale{.id = generateId(),
            .storeId = "5f0000000000000000000001",
            .userId = "u",
            .userName = "Bruna",
            .status = SaleStatus::paid,
            .createdAt = kCheckoutAt};
  sale.items = {SaleItem{.id = "l1", .productId = soda_.id, .itemName = "Soda", .quantity = 2},
                SaleItem{.id = "l2", .productId = soda_.id, .itemName = "Soda", .quantity = 3}};
  awaitTask(checkout->storeSale(sale));
  EXPECT_TRUE(checkout->storedSale().has_value());
  EXPECT_EQ(stored(soda_).stock, -4);
  EXPECT_EQ(awaitTask(InventoryRepository::byItem(soda_.id)).size(), 2u);
}

TEST_F(CheckoutTest, DrawsAgainWhileTheNumberIsTakenThatDay) {
  const auto saleOn = [&](Instant at, const char* number) {
    awaitTask(SaleRepository::save(Sale{.id = generateId(),
                                        .saleNumber = number,
                                        .storeId = "s",
                                        .shiftId = "sh",
                                        .userId = "u",
                                        .userName = "U",
                                        .status = SaleStatus::paid,
                                        .createdAt = at}));
  };
  saleOn(kCheckoutAt - hours(10), "260307-AAA");  // 00:15 the same day
  // The same text on a sale of the day before does not count.
  saleOn(kCheckoutAt - hours(11), "260307-AAB");

  int asked = 0;
  PosRecords records = dataPosRecords();
  const auto taken = records.saleNumberTaken;
  records.saleNumberTaken = [&asked, taken](std::string n, Instant first, Instant last) {
    ++asked;
    return taken(std::move(n), first, last);
  };
  auto pos = controller(records, draws({0, 0, 0, 0, 0, 1}));
  pos->addProduct(soda_);
  const std::optional<Sale> sale = pay(*pos, 10);
  ASSERT_TRUE(sale.has_value());
  EXPECT_EQ(sale->saleNumber, "260307-AAB");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(count("sales"), 3);
}

TEST_F(CheckoutTest, GivesUpWhenEveryDrawIsTaken) {
  awaitTask(SaleRepository::save(Sale{.id = generateId(),
                                      .saleNumber = "260307-AAA",
                                      .storeId = "s",
                                      .shiftId = "sh",
                                      .userId = "u",
                                      .userName = "U",
                                      .status = SaleStatus::paid,
                                      .createdAt = kCheckoutAt}));
  auto pos = controller({}, draws({0}));
  pos->addProduct(soda_);
  EXPECT_FALSE(pay(*pos, 10).has_value());
  EXPECT_EQ(notices_.shown, (std::vector<std::string>{"error:common.error_occurred"}));
  EXPECT_EQ(count("sales"), 1);
  EXPECT_EQ(stored(soda_).stock, 1);
}

TEST_F(CheckoutTest, SaleNumberLookUpIsBoundToTheDay) {
  awaitTask(SaleRepository::save(Sale{.id = generateId(),
                                      .saleNumber = "260307-K4Q",
                                      .storeId = "s",
                                      .shiftId = "sh",
                                      .userId = "u",
                                      .userName = "U",
                                      .status = SaleStatus::paid,
                                      .createdAt = kCheckoutAt}));
  const DayRange day = localDayOf(kCheckoutAt);
  EXPECT_TRUE(awaitTask(isSaleNumberTaken("260307-K4Q", day.first, day.last)));
  EXPECT_FALSE(awaitTask(isSaleNumberTaken("260307-K4R", day.first, day.last)));
  const DayRange next = localDayOf(kCheckoutAt + days(1));
  EXPECT_FALSE(awaitTask(isSaleNumberTaken("260307-K4Q", next.first, next.last)));
}

}  // namespace
}  // namespace sorvanta
