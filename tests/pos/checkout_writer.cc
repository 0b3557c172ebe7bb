// A process that sells 3-line sales at the counter, one after another,
// until it is killed: the writer of the checkout kill test.
//
//   checkout_writer <documents folder> <ack fd> <first index>
//
// Each sale's amount received is 1000 plus its index (first index, first
// index + 1, ...), and after each sale is complete the index is written to
// the ack fd as a 32-bit integer. The products (kProducts of them, ids
// "p0" ... ) must be stored already. Exits with 3 when a sale fails.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/core/session_controller.h"
#include "data/app_boxes.h"
#include "data/await_task.h"
#include "data/offline_db.h"
#include "data/storage_service.h"
#include "pos/checkout_kill_shop.h"
#include "pos/pos_controller.h"
#include "pos/pos_test_support.h"

using namespace sorvanta;

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  testing::ensureApplication();
  StorageService::setDocumentsFolder(QString::fromLocal8Bit(argv[1]));
  const int ackFd = std::atoi(argv[2]);
  testing::useApplicationBoxes();
  testing::awaitTask(OfflineDB::init());
  SessionController session;
  testing::fillSession(session);
  std::vector<Item> products;
  for (int p = 0; p < testing::kKillShopProducts; ++p) {
    const std::optional<vorn::Map> stored = testing::awaitTask(OfflineDB::get("items", testing::killShopProduct(p)));
    if (!stored) return 4;
    products.push_back(Item::fromJson(*stored));
  }
  PosServices services;
  services.session = &session;
  services.records = dataPosRecords();
  services.notify = [](SnackType, const QString&) {};
  PosController pos(std::move(services));
  for (uint32_t index = static_cast<uint32_t>(std::atoi(argv[3]));; ++index) {
    pos.clearCart();
    for (int line = 0; line < 3; ++line) {
      const Item& item = products[(index + line) % products.size()];
      for (uint32_t unit = 0; unit <= (index + line) % 3; ++unit) pos.addProduct(item);
    }
    pos.addPayment("cash", "Dinheiro", pos.total());
    const double received = 1000.0 + index;
    if (!testing::awaitTask(pos.completeSale(received, received - pos.total()))) return 3;
    if (::write(ackFd, &index, sizeof index) != sizeof index) return 5;
  }
}
