// What the reports tests share: real boxes in a temporary Documents folder,
// a fixed clock and zone (UTC−3, the shop's), and sales and products stored
// at chosen local times with the ids checkout would give them then.
#ifndef SORVANTA_TESTS_REPORTS_REPORT_FIXTURE_H_
#define SORVANTA_TESTS_REPORTS_REPORT_FIXTURE_H_

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/qt_app.h"
#include "data/await_task.h"
#include "data/catalog_repositories.h"
#include "data/clock.h"
#include "data/record_id.h"
#include "data/sales_repositories.h"
#include "data/temp_data_folder.h"
#include "data/time_zone.h"

namespace sorvanta::testing {

// A local wall-clock reading in the fixture's zone.
inline LocalTime localAt(int y, unsigned m, unsigned d, int hour = 0, int minute = 0,
                         int second = 0, int micros = 0) {
  using namespace std::chrono;
  return LocalTime(local_days(year(y) / month(m) / day(d))) + hours(hour) + minutes(minute) +
         seconds(second) + microseconds(micros);
}

struct Line {
  std::string productId;
  std::string name;
  double price = 0;
  int64_t quantity = 1;
  std::optional<double> fraction = std::nullopt;  // a weighed line's amount
};

struct Pay {
  std::string name;
  double amount = 0;
  std::string type = "cash";
};

class ReportFixture : public TempDataFolder {
 protected:
  static constexpr const char* kStoreId = "5f0000000000000000000001";

  ReportFixture() : zone_(std::chrono::hours(-3)), clock_(Instant{}) {}

  void SetUp() override {
    TempDataFolder::SetUp();
    qtApp();
    setNow(localAt(2026, 12, 16, 15, 0));  // a Wednesday
    awaitTask(OfflineDB::init());
  }

  void setNow(LocalTime local) { clock_.set(zone_.toUtc(local)); }
  Instant nowInstant() const { return clock_.now(); }

  // A sale stored as created at `local` (the clock moves there and back).
  Sale saveSale(LocalTime local, double total, std::vector<Line> lines = {},
                std::vector<Pay> pays = {}, SaleStatus status = SaleStatus::paid,
                const std::string& number = "") {
    const Instant before = clock_.now();
    clock_.set(zone_.toUtc(local));
    Sale sale;
    sale.id = RecordId::create().toHexString();
    sale.saleNumber = number.empty() ? "N" + sale.id.substr(18) : number;
    sale.storeId = kStoreId;
    sale.shiftId = "5f00000000000000000000cc";
    sale.userId = "5f00000000000000000000bb";
    sale.userName = "Bruna";
    for (const Line& l : lines) {
      sale.items.push_back(SaleItem{.id = RecordId::create().toHexString(),
                                    .productId = l.productId,
                                    .itemName = l.name,
                                    .price = l.price,
                                    .quantity = l.quantity,
                                    .fractionQty = l.fraction});
    }
    for (const Pay& p : pays) sale.payments.push_back({p.type, p.name, p.amount});
    sale.subtotal = total;
    sale.total = total;
    sale.status = status;
    sale.createdAt = clock_.now();
    awaitTask(SaleRepository::save(sale));
    clock_.set(before);
    return sale;
  }

  // The record of a partial refund of `lines` of `sale` handing back
  // `total`, stored as made at `local`.
  Sale saveRefund(LocalTime local, const Sale& sale, double total, std::vector<Line> lines) {
    Sale refund = saveSale(local, total, std::move(lines), {}, SaleStatus::refunded);
    refund.originalSaleNumber = sale.saleNumber;
    refund.refundShiftId = sale.shiftId;
    awaitTask(SaleRepository::save(refund));
    return refund;
  }

  // A product stored now (ids made now sort after those made before).
  Item saveProduct(const std::string& name, double cost, int64_t stock = 10,
                   bool tracked = true) {
    Item item{.id = RecordId::create().toHexString(),
              .storeId = kStoreId,
              .name = name,
              .price = cost * 2,
              .cost = cost,
              .stock = stock,
              .trackStock = tracked,
              .isActive = true,
              .createdAt = clock_.now()};
    awaitTask(ItemRepository::save(item));
    return item;
  }

  FixedOffsetTimeZone zone_;
  ManualClock clock_;
  ScopedTimeZone zoneScope_{zone_};
  ScopedClock clockScope_{clock_};
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_REPORTS_REPORT_FIXTURE_H_
