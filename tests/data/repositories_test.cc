// The typed record access as the pages use it, on a small shop: a store
// with its LAN configuration, staff, a catalogue, customers, shifts, sales
// over three days, stock and cash movements.
#include <gtest/gtest.h>

#include <QDir>

#include <chrono>
#include <sstream>

#include "data/catalog_repositories.h"
#include "data/damage_notices.h"
#include "data/iso8601.h"
#include "data/json_codec.h"
#include "data/record_error.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/setup_repositories.h"
#include "data/temp_data_folder.h"
#include "data/time_zone.h"
#include "data/unreadable_records.h"

namespace sorvanta {
namespace {

using namespace std::chrono;
using testing::awaitTask;

// Local time in São Paulo (UTC-3) on day 1, 2 or 3 of May 2024.
Instant at(int day, int h, int m, int s = 0, int ms = 0) {
  return Instant(sys_days(year(2024) / May / day) + hours(h + 3) + minutes(m) + seconds(s) +
                 milliseconds(ms));
}

template <typename R>
std::string idsOf(const std::vector<R>& records, std::string (*name)(const R&)) {
  std::string out;
  for (const auto& r : records) out += (out.empty() ? "" : ",") + name(r);
  return out;
}

std::string saleNo(const Sale& s) { return s.saleNumber; }
std::string itemName(const Item& i) { return i.name; }
std::string customerName(const Customer& c) { return c.name; }
std::string userName(const User& u) { return u.name; }

class RepositoriesTest : public testing::TempDataFolder {
 protected:
  void SetUp() override {
    TempDataFolder::SetUp();
    awaitTask(OfflineDB::init());
    buildShop();
  }

  // A record id made at t: ids made later sort later.
  std::string idAt(Instant t) { return ids_.next(t).toHexString(); }

  void buildShop() {
    store_ = Store{.id = idAt(at(1, 8, 0)),
                   .ownerId = "",
                   .name = "Mercadinho Boa Vista",
                   .taxRate = 16.0,
                   .countryCode = "BR",
                   .currencyCode = "BRL",
                   .createdAt = at(1, 8, 0)};
    LanService::saveConfig(LanConfig{.mode = LanMode::server, .lanKey = "shop-key"});
    awaitTask(StoreRepository::save(store_));

    const auto user = [&](const char* name, UserRole role, const char* pin, bool active) {
      User u{.id = idAt(at(1, 8, 1)),
             .storeId = store_.id,
             .name = name,
             .pincode = std::string(64 - std::strlen(pin), '0') + pin,
             .role = role,
             .isActive = active,
             .createdAt = at(1, 8, 1)};
      awaitTask(saveUser(u));
      return u;
    };
    ana_ = user("Ana", UserRole::owner, "a1", true);
    bruno_ = user("Bruno", UserRole::cashier, "b2", true);
    carla_ = user("Carla", UserRole::cashier, "c3", false);

    const auto item = [&](const char* name, const char* sku, const char* barcode, int minute) {
      Item i{.id = idAt(at(1, 9, minute)),
             .storeId = store_.id,
             .name = name,
             .price = 5.0,
             .cost = 3.0,
             .stock = 10,
             .trackStock = true,
             .createdAt = at(1, 9, minute)};
      if (*sku) i.sku = sku;
      if (*barcode) i.barcode = barcode;
      awaitTask(ItemRepository::save(i));
      return i;
    };
    cola_ = item("Coca-Cola 2L", "BEB-001", "7894900011517", 0);
    item("Água Mineral 500ml", "BEB-002", "7896065200017", 1);
    item("Pão Francês", "PAD-010", "", 2);
    item("Sabão em Pó", "", "7891150027848", 3);

    const auto customer = [&](const char* name, const char* phone, const char* email, int m) {
      Customer c{.id = idAt(at(1, 9, 30 + m)),
                 .storeId = store_.id,
                 .name = name,
                 .createdAt = at(1, 9, 30 + m)};
      if (*phone) c.phone = phone;
      if (*email) c.email = email;
      awaitTask(CustomerRepository::save(c));
      return c;
    };
    maria_ = customer("Maria Silva", "+55 11 91234-5678", "maria@exemplo.com.br", 0);
    customer("João Souza", "11 3333-4444", "", 1);
    customer("MARIA Oliveira", "", "mo@exemplo.com.br", 2);
    customer("Pedro Lima", "+55 11 91234-5678", "", 3);  // same phone, saved later

    const auto shift = [&](const User& u, Instant opened, bool open) {
      CashRegister s{.id = idAt(opened),
                     .storeId = store_.id,
                     .posId = "t1",
                     .posName = "Terminal 1",
                     .userId = u.id,
                     .userName = u.name,
                     .initialCash = 100.0,
                     .status = open ? ShiftStatus::open : ShiftStatus::closed,
                     .openedAt = opened};
      awaitTask(ShiftRepository::save(s));
      return s;
    };
    brunoDay1_ = shift(bruno_, at(1, 7, 55), false);
    anaDay2_ = shift(ana_, at(2, 7, 50), false);
    brunoDay3_ = shift(bruno_, at(3, 7, 58), true);

    const auto sale = [&](const char* number, const User& u, const CashRegister& s, Instant t,
                          SaleStatus status, const Customer* c) {
      Sale x{.id = idAt(t),
             .saleNumber = number,
             .storeId = store_.id,
             .shiftId = s.id,
             .userId = u.id,
             .userName = u.name,
             .total = 10.0,
             .status = status,
             .createdAt = t};
      x.items.push_back(SaleItem{.id = idAt(t),
                                 .productId = cola_.id,
                                 .itemName = cola_.name,
                                 .price = 10.0,
                                 .quantity = 1});
      x.payments.push_back(PaymentSummary{.type = "cash", .name = "Dinheiro", .amount = 10.0});
      if (c) {
        x.customerId = c->id;
        x.customerName = c->name;
      }
      awaitTask(SaleRepository::save(x));
    };
    sale("S-0001", bruno_, brunoDay1_, at(1, 0, 0), SaleStatus::paid, nullptr);
    sale("S-0002", bruno_, brunoDay1_, at(1, 10, 15), SaleStatus::paid, &maria_);
    sale("S-0003", bruno_, brunoDay1_, at(1, 14, 2), SaleStatus::refunded, nullptr);
    sale("S-0004", bruno_, brunoDay1_, at(1, 23, 59, 59, 0), SaleStatus::paid, nullptr);
    sale("S-0005", bruno_, brunoDay1_, at(1, 23, 59, 59, 500), SaleStatus::paid, &maria_);
    sale("S-0006", ana_, anaDay2_, at(2, 0, 0), SaleStatus::paid, nullptr);
    sale("S-0007", ana_, anaDay2_, at(2, 11, 40), SaleStatus::partialRefunded, &maria_);
    sale("S-0008", ana_, anaDay2_, at(2, 16, 5), SaleStatus::refunded, nullptr);
    sale("S-0009", bruno_, brunoDay3_, at(3, 8, 30), SaleStatus::refunded, nullptr);
    sale("S-0010", bruno_, brunoDay3_, at(3, 9, 45), SaleStatus::paid, nullptr);

    const auto stock = [&](int qty, InventoryType type, Instant t) {
      awaitTask(InventoryRepository::save(Inventory{.id = idAt(t),
                                                    .storeId = store_.id,
                                                    .itemId = cola_.id,
                                                    .itemName = cola_.name,
                                                    .quantity = qty,
                                                    .type = type,
                                                    .userId = ana_.id,
                                                    .userName = ana_.name,
                                                    .createdAt = t}));
    };
    stock(24, InventoryType::stockIn, at(1, 9, 5));
    stock(1, InventoryType::stockOut, at(1, 10, 15));
    stock(3, InventoryType::adjustment, at(2, 18, 0));

    for (auto [type, minute] :
         {std::pair{CashMovementType::cashIn, 0}, {CashMovementType::cashOut, 30}}) {
      awaitTask(CashMovementRepository::save(CashMovement{.id = idAt(at(1, 12, minute)),
                                                          .shiftId = brunoDay1_.id,
                                                          .type = type,
                                                          .amount = 20.0,
                                                          .userId = bruno_.id,
                                                          .userName = bruno_.name,
                                                          .createdAt = at(1, 12, minute)}));
    }
  }

  FixedOffsetTimeZone saoPaulo_{hours(-3)};
  ScopedTimeZone zone_{saoPaulo_};
  RecordIdGenerator ids_{{1, 2, 3, 4, 5}, 0};
  Store store_;
  User ana_, bruno_, carla_;
  Item cola_;
  Customer maria_;
  CashRegister brunoDay1_, anaDay2_, brunoDay3_;
};

TEST_F(RepositoriesTest, StoreIsTheFirstValueBesideTheLanConfiguration) {
  EXPECT_EQ(awaitTask(OfflineDB::count("store")), 2);
  EXPECT_EQ(awaitTask(StoreRepository::get()), store_);
  awaitTask(OfflineDB::remove("store", store_.id));
  // A former client PC: its LAN configuration and no store.
  EXPECT_FALSE(awaitTask(StoreRepository::get()).has_value());
  OfflineDB::box("store")->deleteKey("_lan_config");
  EXPECT_FALSE(awaitTask(StoreRepository::get()).has_value());
}

TEST_F(RepositoriesTest, SalesQueries) {
  const std::optional<std::string> anyone;
  struct {
    const char* name;
    QCoro::Task<std::vector<Sale>> task;
    const char* expected;
  } cases[] = {
      {"latest", SaleRepository::latest(),
       "S-0010,S-0009,S-0008,S-0007,S-0006,S-0005,S-0004,S-0003,S-0002,S-0001"},
      {"by user, newest first", SaleRepository::byUser(bruno_.id),
       "S-0010,S-0009,S-0005,S-0004,S-0003,S-0002,S-0001"},
      {"refunded, everyone", SaleRepository::byStatus(SaleStatus::refunded, anyone),
       "S-0009,S-0008,S-0003"},
      {"refunded, one user", SaleRepository::byStatus(SaleStatus::refunded, bruno_.id),
       "S-0009,S-0003"},
      {"partly refunded", SaleRepository::byStatus(SaleStatus::partialRefunded, anyone), "S-0007"},
      {"search by number", SaleRepository::search("s-000", ana_.id), "S-0006,S-0007,S-0008"},
      {"search by user name", SaleRepository::search("BRU", anyone),
       "S-0001,S-0002,S-0003,S-0004,S-0005,S-0009,S-0010"},
      {"search within a user", SaleRepository::search("0010", ana_.id), ""},
      {"by customer", SaleRepository::byCustomer(maria_.id), "S-0007,S-0005,S-0002"},
      // Day 1 from its first to its last second: the sale at 00:00:00.000
      // and both sales of 23:59:59 (also the one at .500) belong to it, the
      // one at midnight of day 2 does not.
      {"between one day", SaleRepository::between(at(1, 0, 0), at(1, 23, 59, 59)),
       "S-0005,S-0004,S-0003,S-0002,S-0001"},
      {"between two days", SaleRepository::between(at(1, 12, 0), at(2, 11, 40)),
       "S-0007,S-0006,S-0005,S-0004,S-0003"},
      {"between, empty", SaleRepository::between(at(3, 10, 0), at(3, 23, 59, 59)), ""},
  };
  for (auto& c : cases)
    EXPECT_EQ(idsOf(awaitTask(std::move(c.task)), saleNo), c.expected) << c.name;
}

TEST_F(RepositoriesTest, ShiftsAndCashMovements) {
  const auto byBruno = awaitTask(ShiftRepository::byUser(bruno_.id));
  ASSERT_EQ(byBruno.size(), 2u);
  EXPECT_EQ(byBruno[0].id, brunoDay3_.id);
  EXPECT_EQ(byBruno[1].id, brunoDay1_.id);
  EXPECT_EQ(awaitTask(ShiftRepository::latest()).front().id, brunoDay3_.id);

  EXPECT_EQ(awaitTask(findOpenShiftOfUser(bruno_.id)), brunoDay3_);
  EXPECT_FALSE(awaitTask(findOpenShiftOfUser(ana_.id)).has_value());

  const auto moves = awaitTask(CashMovementRepository::byShift(brunoDay1_.id));
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].type, CashMovementType::cashOut);
  EXPECT_TRUE(awaitTask(CashMovementRepository::byShift(anaDay2_.id)).empty());
}

TEST_F(RepositoriesTest, CatalogueAndCustomers) {
  const struct {
    const char* text;
    const char* expected;
  } itemSearches[] = {
      {"beb", "Coca-Cola 2L,Água Mineral 500ml"},
      {"7891150", "Sabão em Pó"},
      {"ÁGUA", "Água Mineral 500ml"},
      {"pão", "Pão Francês"},
      {"", "Coca-Cola 2L,Água Mineral 500ml,Pão Francês,Sabão em Pó"},
      {"leite", ""},
  };
  for (const auto& s : itemSearches)
    EXPECT_EQ(idsOf(awaitTask(ItemRepository::search(s.text)), itemName), s.expected) << s.text;
  EXPECT_EQ(idsOf(awaitTask(ItemRepository::latest(2)), itemName), "Sabão em Pó,Pão Francês");
  EXPECT_EQ(awaitTask(ItemRepository::count()), 4);
  EXPECT_EQ(awaitTask(ItemRepository::getById(cola_.id)), cola_);
  EXPECT_FALSE(awaitTask(ItemRepository::getById("000000000000000000000000")).has_value());

  Item cheaper = cola_;
  cheaper.price = 4.5;
  awaitTask(ItemRepository::save(cheaper));
  EXPECT_EQ(awaitTask(ItemRepository::getById(cola_.id))->price, 4.5);
  EXPECT_EQ(awaitTask(ItemRepository::count()), 4);
  awaitTask(ItemRepository::remove(cola_.id));
  EXPECT_EQ(awaitTask(ItemRepository::count()), 3);

  EXPECT_EQ(idsOf(awaitTask(CustomerRepository::search("maria")), customerName),
            "Maria Silva,MARIA Oliveira");
  EXPECT_EQ(idsOf(awaitTask(CustomerRepository::search("3333")), customerName), "João Souza");
  EXPECT_EQ(idsOf(awaitTask(CustomerRepository::search("exemplo.com")), customerName),
            "Maria Silva,MARIA Oliveira");
  EXPECT_EQ(idsOf(awaitTask(CustomerRepository::latest()), customerName),
            "Pedro Lima,MARIA Oliveira,João Souza,Maria Silva");
  // The phone must match exactly; of two customers with it, the older.
  EXPECT_EQ(awaitTask(CustomerRepository::findByPhone("+55 11 91234-5678")), maria_);
  EXPECT_FALSE(awaitTask(CustomerRepository::findByPhone("11912345678")).has_value());

  const auto moves = awaitTask(InventoryRepository::byItem(cola_.id));
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].type, InventoryType::adjustment);
  EXPECT_EQ(moves[2].type, InventoryType::stockIn);
  EXPECT_EQ(awaitTask(InventoryRepository::latest()).size(), 3u);
}

TEST_F(RepositoriesTest, StaffAndPins) {
  EXPECT_EQ(idsOf(awaitTask(fetchUsers()), userName), "Ana,Bruno,Carla");
  EXPECT_EQ(awaitTask(findActiveUserByPinHash(bruno_.pincode)), bruno_);
  // Carla's PIN matches, but she is inactive.
  EXPECT_FALSE(awaitTask(findActiveUserByPinHash(carla_.pincode)).has_value());
  const std::optional<std::string> nobody;
  EXPECT_TRUE(awaitTask(isPinAvailable(bruno_.pincode, bruno_.id)));
  EXPECT_FALSE(awaitTask(isPinAvailable(bruno_.pincode, ana_.id)));
  EXPECT_FALSE(awaitTask(isPinAvailable(bruno_.pincode, nobody)));
  EXPECT_TRUE(awaitTask(isPinAvailable(carla_.pincode, nobody)));
  awaitTask(deleteUser(carla_.id));
  EXPECT_EQ(idsOf(awaitTask(fetchUsers()), userName), "Ana,Bruno");
}

TEST_F(RepositoriesTest, SettingsListsSaveAndDelete) {
  const Discount tenOff{.id = idAt(at(2, 9, 0)),
                        .storeId = store_.id,
                        .name = "10%",
                        .value = 10.0,
                        .type = DiscountType::percentage};
  const PaymentMethod card{
      .id = idAt(at(2, 9, 1)), .storeId = store_.id, .type = PaymentType::card, .name = "Cartão"};
  const POSDevice terminal{.id = idAt(at(2, 9, 2)),
                           .name = "Terminal 1",
                           .storeId = store_.id,
                           .createdAt = at(2, 9, 2)};
  const Printer printer{.id = idAt(at(2, 9, 3)),
                        .storeId = store_.id,
                        .name = "Caixa",
                        .protocol = PrinterProtocol::usb,
                        .createdAt = at(2, 9, 3)};
  awaitTask(DiscountRepository::save(tenOff));
  awaitTask(PaymentMethodRepository::save(card));
  awaitTask(POSDeviceRepository::save(terminal));
  awaitTask(PrinterRepository::save(printer));
  EXPECT_EQ(awaitTask(DiscountRepository::getAll()), std::vector<Discount>{tenOff});
  EXPECT_EQ(awaitTask(PaymentMethodRepository::getAll()), std::vector<PaymentMethod>{card});
  EXPECT_EQ(awaitTask(POSDeviceRepository::getAll()), std::vector<POSDevice>{terminal});
  EXPECT_EQ(awaitTask(PrinterRepository::getAll()), std::vector<Printer>{printer});
  awaitTask(DiscountRepository::remove(tenOff.id));
  awaitTask(PaymentMethodRepository::remove(card.id));
  awaitTask(POSDeviceRepository::remove(terminal.id));
  awaitTask(PrinterRepository::remove(printer.id));
  EXPECT_TRUE(awaitTask(DiscountRepository::getAll()).empty());
  EXPECT_TRUE(awaitTask(PaymentMethodRepository::getAll()).empty());
  EXPECT_TRUE(awaitTask(POSDeviceRepository::getAll()).empty());
  EXPECT_TRUE(awaitTask(PrinterRepository::getAll()).empty());
}

// A stored record that does not read as its box's kind (planted by a peer
// before the server refused such writes, or written by another program)
// costs itself only: every read of many records passes over it, a sum
// leaves out the whole sale, and each box counts it once, however often it
// is met, and says so; a read of that one record still fails.
TEST_F(RepositoriesTest, ARecordThatDoesNotReadIsPassedOverAndReported) {
  UnreadableRecords::clear();
  std::vector<std::pair<std::string, size_t>> told;
  UnreadableRecords::setListener(
      [&](const std::string& box, size_t n) { told.emplace_back(box, n); });
  const auto plant = [](const std::string& box, const std::string& key, std::string json,
                        const std::string& from, const std::string& to) {
    json.replace(json.find(from), from.size(), to);
    awaitTask(OfflineDB::put(box, key, decodeJsonMap(json)));
  };
  // Day 3: a sale whose numbers are texts, and one whose second line's
  // quantity is; a category without a name.
  Sale sale{.id = idAt(at(3, 20, 0)),
            .saleNumber = "S-0098",
            .storeId = store_.id,
            .shiftId = brunoDay3_.id,
            .userId = bruno_.id,
            .userName = bruno_.name,
            .total = 7.0,
            .createdAt = at(3, 20, 0)};
  plant("sales", sale.id, encodeJson(sale.toJson()), R"("total":7.0)", R"("total":"7.0")");
  sale.id = idAt(at(3, 21, 0));
  sale.saleNumber = "S-0099";
  sale.createdAt = at(3, 21, 0);
  for (int64_t quantity : {1, 2}) {
    sale.items.push_back(SaleItem{.id = idAt(at(3, 21, 0)),
                                  .productId = cola_.id,
                                  .itemName = cola_.name,
                                  .price = 3.5,
                                  .quantity = quantity});
  }
  plant("sales", sale.id, encodeJson(sale.toJson()), R"("quantity":2)", R"("quantity":"2")");
  const std::string category = idAt(at(3, 22, 0));
  plant("categories", category,
        encodeJson(Category{.id = category, .storeId = store_.id, .name = "Bebidas"}.toJson()),
        R"("name":"Bebidas")", R"("name":null)");

  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(idsOf(awaitTask(SaleRepository::latest()), saleNo),
              "S-0010,S-0009,S-0008,S-0007,S-0006,S-0005,S-0004,S-0003,S-0002,S-0001");
    EXPECT_EQ(idsOf(awaitTask(SaleRepository::between(at(3, 0, 0), at(3, 23, 0))), saleNo),
              "S-0010,S-0009");
    EXPECT_EQ(idsOf(awaitTask(SaleRepository::byUser(bruno_.id)), saleNo).substr(0, 13),
              "S-0010,S-0009");
    double total = 0;
    int64_t units = 0;
    awaitTask(SaleRepository::visitBetween(
        at(3, 0, 0), at(3, 23, 0),
        [&](const SaleView& s) {
          total += s.total();
          s.forEachLine([&](const SaleLineView& l) { units += l.quantity(); });
        },
        [&] { total = 0, units = 0; }));
    EXPECT_EQ(total, 20.0);
    EXPECT_EQ(units, 2);
    EXPECT_TRUE(awaitTask(CategoryRepository::getAll()).empty());
  }
  // A product whose price is a text: left out of the newest, refused alone.
  Item item = cola_;
  item.id = idAt(at(3, 22, 30));
  plant("items", item.id, encodeJson(item.toJson()), R"("price":5.0)", R"("price":"5")");
  EXPECT_EQ(awaitTask(ItemRepository::latest(10)).size(), 4u);
  EXPECT_THROW(awaitTask(ItemRepository::getById(item.id)), RecordTypeError);

  EXPECT_EQ(UnreadableRecords::count("sales"), 2u);
  EXPECT_EQ(UnreadableRecords::count("categories"), 1u);
  EXPECT_EQ(told, (std::vector<std::pair<std::string, size_t>>{
                      {"sales", 2}, {"categories", 1}, {"items", 1}}));
  UnreadableRecords::setListener({});
}

// What reads pass over waits for the owner's next sign-in: one notice per
// box, with the number of records met so far.
TEST_F(RepositoriesTest, RecordsPassedOverWaitForTheOwnersNotice) {
  const auto plantCategory = [this](int minute) {
    const std::string id = idAt(at(4, 9, minute));
    std::string json =
        encodeJson(Category{.id = id, .storeId = store_.id, .name = "Bebidas"}.toJson());
    json.replace(json.find(R"("name":"Bebidas")"), 16, R"("name":null)");
    awaitTask(OfflineDB::put("categories", id, decodeJsonMap(json)));
  };
  plantCategory(1);
  EXPECT_TRUE(awaitTask(CategoryRepository::getAll()).empty());
  plantCategory(2);
  for (int round = 0; round < 2; ++round) {
    EXPECT_TRUE(awaitTask(CategoryRepository::getAll()).empty());
  }
  const std::string saleId = idAt(at(4, 10, 0));
  std::string sale = encodeJson(Sale{.id = saleId,
                                     .saleNumber = "S-0100",
                                     .storeId = store_.id,
                                     .shiftId = brunoDay3_.id,
                                     .userId = bruno_.id,
                                     .total = 7.0,
                                     .createdAt = at(4, 10, 0)}
                                    .toJson());
  sale.replace(sale.find(R"("total":7.0)"), 11, R"("total":"7")");
  awaitTask(OfflineDB::put("sales", saleId, decodeJsonMap(sale)));
  awaitTask(SaleRepository::latest());

  using Kind = DamageNotice::Kind;
  EXPECT_EQ(DamageNotices::pending(),
            (std::vector<DamageNotice>{
                {.kind = Kind::skipped, .box = "categories", .records = 2, .where = {}},
                {.kind = Kind::skipped, .box = "sales", .records = 1, .where = {}}}));
}

TEST_F(RepositoriesTest, DeletingAProductsImageFolder) {
  const QString owner = QString::fromStdString(cola_.id);
  const QString path =
      awaitTask(StorageService::saveImage("png", StorageDir::products, owner, std::nullopt));
  ASSERT_TRUE(QFile::exists(StorageService::resolvePath(path)));
  awaitTask(ItemRepository::deleteImageFolder(cola_.id));
  EXPECT_FALSE(QDir(root() + "/images/products/" + owner).exists());
  EXPECT_TRUE(QDir(root() + "/images/products").exists());
  awaitTask(ItemRepository::deleteImageFolder(cola_.id));  // nothing there: nothing happens
  for (const char* bad : {"", "..", "../store", "/tmp"}) {
    EXPECT_THROW(awaitTask(ItemRepository::deleteImageFolder(bad)), std::invalid_argument) << bad;
  }
  EXPECT_TRUE(QDir(root() + "/images").exists());
}

// Every sale of a shift whatever its status, newest first; a sale of the
// shift saved later (out of key order) still sorts by its time.
TEST_F(RepositoriesTest, SalesOfOneShift) {
  EXPECT_EQ(idsOf(awaitTask(SaleRepository::byShift(brunoDay1_.id)), saleNo),
            "S-0005,S-0004,S-0003,S-0002,S-0001");
  Sale late{.id = idAt(at(3, 23, 0)), .saleNumber = "S-0011", .storeId = store_.id,
            .shiftId = anaDay2_.id, .userId = ana_.id, .userName = ana_.name,
            .createdAt = at(2, 9, 0)};
  awaitTask(SaleRepository::save(late));
  EXPECT_EQ(idsOf(awaitTask(SaleRepository::byShift(anaDay2_.id)), saleNo),
            "S-0008,S-0007,S-0011,S-0006");
  EXPECT_TRUE(awaitTask(SaleRepository::byShift("no-such-shift")).empty());
}

// The sales of a period read in place for sums, in between's order, and the
// refund records of a sale over the whole box.
TEST_F(RepositoriesTest, SumsReadTheSalesOfAPeriodInPlace) {
  Sale refund{.id = idAt(at(2, 12, 0)), .saleNumber = "S-0011", .originalSaleNumber = "S-0007",
              .storeId = store_.id, .shiftId = anaDay2_.id, .userId = ana_.id,
              .userName = ana_.name, .posId = "pos-2", .posName = "Terminal 2",
              .customerId = maria_.id, .customerName = maria_.name, .total = 4.0,
              .status = SaleStatus::refunded, .createdAt = at(2, 12, 0)};
  refund.items.push_back(SaleItem{.id = idAt(at(2, 12, 0)), .productId = "", .itemName = "Queijo",
                                  .price = 16.0, .quantity = 1, .discountAmount = 0.5,
                                  .taxAmount = 0.25, .fractionQty = 0.25});
  refund.payments.push_back(PaymentSummary{.type = "card", .name = "Cartão", .amount = 4.0});
  awaitTask(SaleRepository::save(refund));
  EXPECT_EQ(idsOf(awaitTask(SaleRepository::refundsOf("S-0007")), saleNo), "S-0011");
  EXPECT_EQ(idsOf(awaitTask(SaleRepository::refundsOf("S-0006")), saleNo), "");

  // Every field a view reads, as the decoded Sale holds it.
  const auto line = [](auto&&... fields) {
    std::ostringstream out;
    ((out << fields << "|"), ...);
    return out.str() + "\n";
  };
  const auto text = [](const auto& optional) { return optional ? std::string(*optional) : "-"; };
  const Instant from = at(1, 12, 0), to = at(2, 23, 59, 59);
  std::string expected, read;
  for (const Sale& sale : awaitTask(SaleRepository::between(from, to))) {
    expected += line(sale.id, sale.saleNumber, text(sale.originalSaleNumber), sale.shiftId, sale.userId,
                     sale.userName, text(sale.customerId), text(sale.customerName), sale.posId,
                     sale.posName, enumName(sale.status), sale.subtotal, sale.discountTotal,
                     sale.taxTotal, sale.total, formatIso8601(sale.createdAt));
    for (const SaleItem& l : sale.items) {
      expected += line(l.productId, l.itemName, l.price, l.quantity, l.discountAmount, l.taxAmount,
                       l.fractionQty ? std::to_string(*l.fractionQty) : "-");
    }
    for (const PaymentSummary& p : sale.payments) expected += line(p.type, p.name, p.amount);
  }
  awaitTask(SaleRepository::visitBetween(
      from, to,
      [&](const SaleView& sale) {
        read +=
            line(sale.id(), sale.saleNumber(), text(sale.originalSaleNumber()), sale.shiftId(),
                 sale.userId(), sale.userName(), text(sale.customerId()), text(sale.customerName()),
                 sale.posId(), sale.posName(), enumName(sale.status()), sale.subtotal(),
                 sale.discountTotal(), sale.taxTotal(), sale.total(), sale.createdAt());
        sale.forEachLine([&](const SaleLineView& l) {
          read += line(l.productId(), l.itemName(), l.price(), l.quantity(), l.discountAmount(),
                       l.taxAmount(), l.fractionQty() ? std::to_string(*l.fractionQty()) : "-");
        });
        sale.forEachPayment(
            [&](const PaymentView& p) { read += line(p.type(), p.name(), p.amount()); });
      },
      [&] { read.clear(); }));
  EXPECT_EQ(read, expected);
  EXPECT_NE(read.find("S-0011|S-0007|"), std::string::npos);
  EXPECT_NE(read.find("|Queijo|16|1|0.5|0.25|0.250000|"), std::string::npos);
  std::string numbers;
  // The number, then the total: a total that does not read comes after the
  // number is counted.
  const auto number = [&](const SaleView& sale) {
    numbers += std::string(sale.saleNumber()) + ",";
    static_cast<void>(sale.total());
  };
  const auto restart = [&] { numbers.clear(); };
  awaitTask(SaleRepository::visitBetween(from, to, number, restart));
  EXPECT_EQ(numbers, "S-0008,S-0011,S-0007,S-0006,S-0005,S-0004,S-0003,");

  // A sale with a field that Sale::fromJson would refuse is left out whole,
  // its number with it.
  vorn::Map broken = refund.toJson();
  broken.set("total", "ten");
  awaitTask(OfflineDB::put("sales", refund.id, broken));
  numbers.clear();
  awaitTask(SaleRepository::visitBetween(from, to, number, restart));
  EXPECT_EQ(numbers, "S-0008,S-0007,S-0006,S-0005,S-0004,S-0003,");
}

}  // namespace
}  // namespace sorvanta
