// A process selling 3-line sales at the counter on the local store is
// killed at random moments (checkout_writer.cc), 300 times. After each
// kill the store holds every sale with all of its stock changes and
// movements or none of them, the last acknowledged sale is there, and
// every product's stock is its first stock less its movements.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <string>

#include "data/catalog_records.h"
#include "data/sales_records.h"
#include "pos/checkout_kill_shop.h"
#include "store/kill_harness.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

using vorn::testing::KillPlan;
using vorn::testing::runWriterAndKill;
using vorn::testing::TempDir;

constexpr int kRounds = 300;
constexpr int kRoundsPerFolder = 15;  // keeps each folder's boxes small

std::string databaseDir(const TempDir& documents) { return documents.path() + "/Sorvanta/database/vorn"; }

// Stores the shop's products in a new data folder.
void stockShop(const TempDir& documents) {
  vorn::Vorn engine;
  std::filesystem::create_directories(databaseDir(documents));
  engine.init(databaseDir(documents));
  const auto items = engine.openBox("items");
  for (int p = 0; p < testing::kKillShopProducts; ++p) {
    items->put(testing::killShopProduct(p), testing::killShopItem(p).toJson());
  }
}

struct Found {
  size_t sales = 0;
  std::vector<int64_t> indexes;  // of the sales, from their amount received
  std::string fault;             // empty: every sale whole
};

// Reads the folder as the next start would, and checks every sale.
Found inspect(const TempDir& documents) {
  vorn::Vorn engine;
  engine.init(databaseDir(documents));
  Found found;
  std::map<std::string, std::vector<Inventory>> movesOf;  // by sale id
  std::map<std::string, int64_t> taken;                    // by product
  for (const vorn::Value& v : engine.openBox("inventory")->values()) {
    Inventory m = Inventory::fromJson(v.asMap());
    taken[m.itemId] += m.quantity;
    movesOf[m.reference.value_or("")].push_back(std::move(m));
  }
  std::map<std::string, bool> sales;
  for (const vorn::Value& v : engine.openBox("sales")->values()) {
    const Sale sale = Sale::fromJson(v.asMap());
    sales[sale.id] = true;
    found.indexes.push_back(static_cast<int64_t>(sale.amountReceived) - 1000);
    const std::vector<Inventory>& moves = movesOf[sale.id];
    if (moves.size() != sale.items.size()) {
      found.fault = "sale " + sale.id + " has " + std::to_string(moves.size()) + " movements";
    }
    for (const SaleItem& line : sale.items) {
      bool matched = false;
      for (const Inventory& m : moves) matched = matched || (m.itemId == line.productId && m.quantity == line.quantity);
      if (!matched) found.fault = "sale " + sale.id + " lacks the movement of " + line.productId;
    }
  }
  found.sales = sales.size();
  for (const auto& [reference, moves] : movesOf) {
    if (!sales.count(reference)) found.fault = "movements of a sale that is not stored: " + reference;
  }
  const auto items = engine.openBox("items");
  for (int p = 0; p < testing::kKillShopProducts; ++p) {
    const Item item = Item::fromJson(items->get(testing::killShopProduct(p))->asMap());
    if (item.stock != testing::kKillShopStock - taken[item.id]) {
      found.fault = item.id + " has stock " + std::to_string(item.stock) + " after " +
                    std::to_string(taken[item.id]) + " units moved";
    }
  }
  return found;
}

TEST(CheckoutKillTest, AKilledCheckoutLeavesWholeSalesOnly) {
  std::mt19937 rng(25);
  std::unique_ptr<TempDir> documents;
  int64_t next = 0;  // the index of the next sale to start
  int inFlightStored = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(::testing::Message() << "round " << round);
    if (round % kRoundsPerFolder == 0) {
      documents = vorn::testing::crashFolder();
      stockShop(*documents);
      next = 0;
    }
    const std::string folder = documents->path();
    const std::string first = std::to_string(next);
    const KillPlan plan{.afterFirstWrite = rng() % 6 != 0, .maxDelay = std::chrono::microseconds(15000)};
    const std::optional<int64_t> last = runWriterAndKill(
        [&](int ackFd) {
          const std::string fd = std::to_string(ackFd);
          ::execl(CHECKOUT_WRITER, CHECKOUT_WRITER, folder.c_str(), fd.c_str(), first.c_str(),
                  static_cast<char*>(nullptr));
          ::_exit(6);
        },
        rng, plan);
    ASSERT_TRUE(last.has_value());
    const Found found = inspect(*documents);
    ASSERT_EQ(found.fault, "");
    // Every sale started before this round, those acknowledged in it, and
    // at most the one under way at the kill.
    const int64_t acked = *last >= 0 ? *last + 1 : next;
    ASSERT_GE(static_cast<int64_t>(found.sales), acked);
    ASSERT_LE(static_cast<int64_t>(found.sales), acked + 1);
    if (*last >= 0) {
      ASSERT_NE(std::find(found.indexes.begin(), found.indexes.end(), *last), found.indexes.end());
    }
    if (static_cast<int64_t>(found.sales) > acked) ++inFlightStored;
    next = static_cast<int64_t>(found.sales);
  }
  // Not a requirement, a sign that kills land inside checkouts.
  RecordProperty("inFlightSalesStored", inFlightStored);
}

}  // namespace
}  // namespace sorvanta
