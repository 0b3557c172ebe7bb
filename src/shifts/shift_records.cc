#include "shifts/shift_records.h"

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"

namespace sorvanta {
namespace {

QCoro::Task<std::optional<CashRegister>> findShift(std::string id) {
  std::optional<vorn::Map> map = co_await OfflineDB::get(boxes::kShifts, std::move(id));
  if (!map) co_return std::nullopt;
  co_return CashRegister::fromJson(*map);
}

}  // namespace

ShiftRecords dataShiftRecords() {
  ShiftRecords r;
  r.latestShifts = [] { return ShiftRepository::latest(); };
  r.shiftsOfUser = [](std::string userId) { return ShiftRepository::byUser(std::move(userId)); };
  r.findShift = [](std::string id) { return findShift(std::move(id)); };
  r.saveShift = [](CashRegister shift) { return ShiftRepository::save(std::move(shift)); };
  r.salesOfShift = [](std::string id) { return SaleRepository::byShift(std::move(id)); };
  r.movementsOfShift = [](std::string id) {
    return CashMovementRepository::byShift(std::move(id));
  };
  r.saveMovement = [](CashMovement m) { return CashMovementRepository::save(std::move(m)); };
  return r;
}

}  // namespace sorvanta
