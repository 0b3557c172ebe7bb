// A shop's day on two PCs: the application as LAN server in a process of
// its own (shop_server_process) and this process as its client, each with
// its own data folder, over 127.0.0.1. Both sell in one cashier's shift
// and in shifts of their own, race each other on one product, close and
// refund one record at once, and the server restarts mid-day: the server's
// figures count every sale of both, and nothing the client was told was
// stored goes missing.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/hash_pin.h"
#include "app/core/notification_center.h"
#include "app/core/sync_events.h"
#include "app/core/ui_text.h"
#include "app/lan_wiring.h"
#include "data/box_gate.h"
#include "data/record_id.h"
#include "data/storage_service.h"
#include "app/journey/journey_fixtures.h"
#include "lan/lan_role.h"
#include "lan/lan_service.h"
#include "lan/lan_test_support.h"
#include "reports/dashboard_controller.h"
#include "shop_day/shop_pc.h"

namespace sorvanta::testing {
namespace {

constexpr int64_t kSoapStock = 500;
constexpr int64_t kBreadStock = 1000;

// The words of a server's answer after "DONE".
std::vector<std::string> doneWords(const std::string& reply) {
  std::istringstream in(reply);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  EXPECT_FALSE(words.empty() || words[0] != "DONE") << reply;
  if (!words.empty()) words.erase(words.begin());
  return words;
}

class TwoPcsJourney : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    NotificationCenter::instance().setTiming(0, 1);
    QObject::connect(&NotificationCenter::instance(), &NotificationCenter::changed, &context_, [this] {
      if (NotificationCenter::instance().showing()) shown_.append(NotificationCenter::instance().message());
    });
    port_ = freeLoopbackPort();
    server_ = std::make_unique<ServerProcess>(serverDocuments_.path(), port_);
    ASSERT_TRUE(server_->start());

    client_ = std::make_unique<ShopPc>();
    // This PC: its own data folder (which holds its LAN configuration), and
    // every record on the server.
    OfflineDB::setBoxNames(client_->features.boxes());
    StorageService::setDocumentsFolder(clientDocuments_.path());
    awaitTask(OfflineDB::init());
    LanService::setConfig(
        LanConfig{.mode = LanMode::client, .serverIp = "127.0.0.1", .port = port_, .lanKey = kTestKey});
    LanClient::Options quick;
    quick.reconnectDelayMs = 200;
    quick.requestTimeoutMs = 2000;  // a request cut by the restart ends soon
    LanClient::instance().setOptions(quick);
    connectShellToLan();
    awaitTask(LanRole::start());
    ASSERT_TRUE(waitUntil([] { return SyncEventHub::instance().status() == LanConnectionStatus::connected; }));

    // The shop, written from this PC: the owner, two cashiers, a terminal
    // at each PC and two products that track stock.
    const StoreAndOwner shop = awaitTask(saveStoreAndOwner());
    // Cashiers who may close their own shift.
    std::vector<std::string> cashierKeys =
        client_->features.tables().permissions.defaultsFor(UserRole::cashier);
    cashierKeys.push_back("shifts.close");
    for (const auto& [name, pin] : {std::pair{"Bia", "2222"}, std::pair{"Caio", "3333"}}) {
      awaitTask(saveUser(User{.id = generateId(), .storeId = shop.store.id, .name = name,
                              .pincode = hashPin(QString::fromLatin1(pin)), .role = UserRole::cashier,
                              .isActive = true, .permissions = cashierKeys, .createdAt = now()}));
    }
    for (auto* terminal : {&serverTerminal_, &clientTerminal_}) {
      terminal->id = generateId();
      terminal->storeId = shop.store.id;
      terminal->name = terminal == &serverTerminal_ ? "Caixa 1" : "Caixa 2";
      terminal->isActive = true;
      terminal->createdAt = now();
      awaitTask(POSDeviceRepository::save(*terminal));
    }
    soap_ = Item{.id = generateId(), .storeId = shop.store.id, .name = "Sabonete", .price = 4,
                 .stock = kSoapStock, .trackStock = true, .isActive = true, .createdAt = now(),
                 .updatedAt = now()};
    bread_ = Item{.id = generateId(), .storeId = shop.store.id, .name = "Pão", .price = 2.5,
                  .stock = kBreadStock, .trackStock = true, .isActive = true, .createdAt = now(),
                  .updatedAt = now()};
    awaitTask(ItemRepository::save(soap_));
    awaitTask(ItemRepository::save(bread_));
  }

  void TearDown() override {
    // The layout stops starting reloads; those under way end first (a
    // request cut by the restart ends with its time-out).
    if (client_->shell) {
      client_->shell->onStop();
      EXPECT_TRUE(waitUntil([&] { return !client_->shifts().isLoading() && !client_->pos().isLoading(); }));
      DashboardController& dashboard = client_->registry.get<DashboardController>();
      EXPECT_TRUE(waitUntil([&] { return !dashboard.loading(); }));
    }
    client_.reset();
    LanClient::instance().disconnect();
    server_->kill();
    BoxGate::close();  // this PC's boxes, before their folder goes
  }

  // Bia's shift, opened on the server's terminal and found open when she
  // signs in at this PC too.
  std::string openTheSharedShift() {
    EXPECT_EQ(server_->command("signin 2222 " + serverTerminal_.id), "DONE -\n");
    const std::vector<std::string> opened = doneWords(server_->command("open 100 " + serverTerminal_.id));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(awaitTask(client_->signIn(QStringLiteral("2222"), clientTerminal_.id)));
    EXPECT_TRUE(client_->session.currentShift().has_value());
    return client_->session.currentShift() ? client_->session.currentShift()->id : "";
  }

  // A sale of the server's counter: its id and total.
  std::pair<std::string, double> sellOnServer(const Item& item, int units) {
    const std::vector<std::string> sold =
        doneWords(server_->command("sell " + item.id + " " + std::to_string(units)));
    EXPECT_EQ(sold.size(), 2u);
    return sold.size() == 2 ? std::pair{sold[0], std::stod(sold[1])} : std::pair{std::string(), 0.0};
  }

  CashRegister storedShift(const std::string& id) {
    const std::optional<vorn::Map> read = awaitTask(OfflineDB::get("shifts", id));
    EXPECT_TRUE(read.has_value()) << id;
    return read ? CashRegister::fromJson(*read) : CashRegister{};
  }

  QTemporaryDir serverDocuments_;
  QTemporaryDir clientDocuments_;
  int port_ = 0;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<ShopPc> client_;
  POSDevice serverTerminal_;
  POSDevice clientTerminal_;
  Item soap_;
  Item bread_;
  QObject context_;
  QStringList shown_;
};

TEST_F(TwoPcsJourney, BothPcsSellAllDayAndTheServerCountsEverySale) {
  double paid = 0;
  int64_t soapSold = 0;
  int64_t soapMovements = 0;
  int sales = 0;
  auto sold = [&](double total, const Item& item, int units) {
    paid += total;
    ++sales;
    if (item.id == soap_.id) {
      soapSold += units;
      ++soapMovements;
    }
  };

  // One cashier's shift on both PCs; this PC's shifts page follows the
  // server's sales live.
  const std::string shared = openTheSharedShift();
  sold(sellOnServer(bread_, 2).second, bread_, 2);
  const std::optional<Sale> mine = awaitTask(client_->sell(soap_, 3));
  ASSERT_TRUE(mine.has_value());
  sold(mine->total, soap_, 3);
  ASSERT_TRUE(waitUntil([&] { return client_->shifts().salesCount() == 2; }))
      << client_->shifts().salesCount();
  EXPECT_DOUBLE_EQ(client_->shifts().totalSales(), paid);

  // Both counters sell the same product at the same instant, round after
  // round: the client's sale is under way while the server's runs.
  constexpr int kRounds = 20;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    QCoro::Task<std::optional<Sale>> here = client_->sell(soap_, 1);
    const auto [serverSale, serverTotal] = sellOnServer(soap_, 2);
    const std::optional<Sale> clientSale = awaitTask(std::move(here));
    ASSERT_TRUE(clientSale.has_value());
    ASSERT_FALSE(serverSale.empty());
    sold(serverTotal, soap_, 2);
    sold(clientSale->total, soap_, 1);
  }

  // Both PCs close the shared shift at once: one count is stored, and it
  // holds every sale of both.
  QCoro::Task<std::optional<CashRegister>> closeHere = client_->shifts().closeCurrentShift("here", 150);
  const std::string serverClose = server_->command("close " + shared + " 140");
  const std::optional<CashRegister> closedHere = awaitTask(std::move(closeHere));
  const bool closedThere = serverClose.rfind("DONE closed", 0) == 0;
  ASSERT_NE(closedHere.has_value(), closedThere) << serverClose;
  const CashRegister closed = storedShift(shared);
  EXPECT_EQ(closed.status, ShiftStatus::closed);
  EXPECT_EQ(closed.closeNote, closedHere ? std::optional<std::string>("here")
                                         : std::optional<std::string>("closed on the server"));
  EXPECT_EQ(closed.salesCount, sales);
  EXPECT_NEAR(closed.totalSales, paid, 1e-6);
  EXPECT_NEAR(closed.expectedCash, 100 + paid, 1e-6);

  // A shift of its own on each PC: Bia on the server, Caio here.
  const std::string serverShift = doneWords(server_->command("open 50 " + serverTerminal_.id)).at(0);
  ASSERT_TRUE(awaitTask(client_->signIn(QStringLiteral("3333"), clientTerminal_.id)));
  awaitTask(client_->useTerminal(clientTerminal_.id));
  awaitTask(client_->shifts().openShift(30));
  ASSERT_TRUE(client_->session.currentShift().has_value());
  const std::string clientShift = client_->session.currentShift()->id;
  ASSERT_NE(clientShift, serverShift);
  double serverShiftTotal = 0;
  double clientShiftTotal = 0;
  for (int i = 0; i < 2; ++i) {
    const double there = sellOnServer(bread_, 1).second;
    serverShiftTotal += there;
    sold(there, bread_, 1);
    const std::optional<Sale> here = awaitTask(client_->sell(soap_, 1));
    ASSERT_TRUE(here.has_value());
    EXPECT_EQ(here->shiftId, clientShift);
    clientShiftTotal += here->total;
    sold(here->total, soap_, 1);
  }

  // Both PCs refund one sale at once through the refund code: one refund
  // is stored, its three soaps back in stock once, with one movement.
  QCoro::Task<bool> refundHere = client_->refund(mine->id);
  const std::string refundThere = server_->command("refund " + mine->id);
  const bool refundedHere = awaitTask(std::move(refundHere));
  EXPECT_TRUE(refundThere == "DONE stored\n" || refundThere == "DONE refused\n") << refundThere;
  EXPECT_NE(refundedHere, refundThere == "DONE stored\n") << refundThere;
  EXPECT_EQ(Sale::fromJson(*awaitTask(OfflineDB::get("sales", mine->id))).status, SaleStatus::refunded);
  paid -= mine->total;
  soapSold -= 3;
  ++soapMovements;  // the refund's stock-in

  // Each own shift closes with its own sales only.
  EXPECT_EQ(doneWords(server_->command("close " + serverShift + " 55")),
            (std::vector<std::string>{"closed", "2"}));
  const std::optional<CashRegister> caio = awaitTask(client_->shifts().closeCurrentShift(std::nullopt, 45));
  ASSERT_TRUE(caio.has_value());
  EXPECT_EQ(caio->salesCount, 2);
  EXPECT_NEAR(caio->totalSales, clientShiftTotal, 1e-6);
  EXPECT_NEAR(storedShift(serverShift).totalSales, serverShiftTotal, 1e-6);

  // The server's own lists and sums count every sale of both PCs, and this
  // PC reads the same through the server.
  const std::vector<std::string> figures = doneWords(server_->command("figures " + soap_.id));
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(std::stoll(figures[0]), sales);
  EXPECT_NEAR(std::stod(figures[1]), paid, 1e-3);
  EXPECT_EQ(std::stoll(figures[2]), kSoapStock - soapSold);
  EXPECT_EQ(std::stoll(figures[3]), soapMovements);
  const ShopFigures here = awaitTask(readShopFigures(soap_.id));
  EXPECT_EQ(here.sales, sales);
  EXPECT_NEAR(here.paidTotal, paid, 1e-6);
  EXPECT_EQ(here.stock, kSoapStock - soapSold);
  EXPECT_EQ(here.movements, soapMovements);
  EXPECT_EQ(awaitTask(ItemRepository::getById(bread_.id))->stock, kBreadStock - 4);
  EXPECT_FALSE(shown_.contains(uiText(QStringLiteral("common.error_occurred"))));
}

TEST_F(TwoPcsJourney, AServerRestartLosesNothingTheClientWasToldWasStored) {
  openTheSharedShift();
  std::vector<Sale> told;
  for (int i = 0; i < 5; ++i) {
    const std::optional<Sale> sale = awaitTask(client_->sell(soap_, 1 + i % 2));
    ASSERT_TRUE(sale.has_value());
    told.push_back(*sale);
  }
  // The plug is pulled while a sale is under way: it is stored whole or
  // not at all.
  QCoro::Task<std::optional<Sale>> underWay = client_->sell(bread_, 3);
  server_->kill();
  const std::optional<Sale> cut = awaitTask(std::move(underWay));
  ASSERT_TRUE(waitUntil([] { return SyncEventHub::instance().status() != LanConnectionStatus::connected; }));

  // A sale while the server is down fails with the usual message.
  shown_.clear();
  EXPECT_FALSE(awaitTask(client_->sell(soap_, 7)).has_value());
  EXPECT_TRUE(shown_.contains(uiText(QStringLiteral("common.error_occurred")))) << shown_.join('|').toStdString();

  server_ = std::make_unique<ServerProcess>(serverDocuments_.path(), port_);
  ASSERT_TRUE(server_->start());
  ASSERT_TRUE(waitUntil([] { return SyncEventHub::instance().status() == LanConnectionStatus::connected; },
                        10000));

  int64_t soapTaken = 0;
  for (const Sale& sale : told) {
    SCOPED_TRACE(sale.saleNumber);
    const std::optional<vorn::Map> stored = awaitTask(OfflineDB::get("sales", sale.id));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(Sale::fromJson(*stored), sale);
    soapTaken += sale.items.at(0).quantity;
  }
  const std::vector<Inventory> soapMoves = awaitTask(InventoryRepository::byItem(soap_.id));
  EXPECT_EQ(soapMoves.size(), told.size()) << "the failed sale left a movement";
  EXPECT_EQ(awaitTask(ItemRepository::getById(soap_.id))->stock, kSoapStock - soapTaken);

  // The cut sale: all of it or none of it.
  const std::vector<Inventory> breadMoves = awaitTask(InventoryRepository::byItem(bread_.id));
  const int64_t breadStock = awaitTask(ItemRepository::getById(bread_.id))->stock;
  const int64_t stored = awaitTask(OfflineDB::count("sales"));
  if (breadMoves.empty()) {
    EXPECT_FALSE(cut.has_value());
    EXPECT_EQ(breadStock, kBreadStock);
    EXPECT_EQ(stored, static_cast<int64_t>(told.size()));
  } else {
    EXPECT_EQ(breadMoves.size(), 1u);
    EXPECT_EQ(breadStock, kBreadStock - 3);
    EXPECT_EQ(stored, static_cast<int64_t>(told.size()) + 1);
  }

  // The day goes on: the shift is still open and counts every stored sale.
  ASSERT_TRUE(awaitTask(client_->sell(soap_, 1)).has_value());
  const std::optional<CashRegister> closed = awaitTask(client_->shifts().closeCurrentShift(std::nullopt, 0));
  ASSERT_TRUE(closed.has_value());
  EXPECT_EQ(closed->salesCount, stored + 1);
}

}  // namespace
}  // namespace sorvanta::testing
