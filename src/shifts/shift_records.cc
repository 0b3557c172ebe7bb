#include "shifts/shift_records.h"

#include "data/box_names.h"
#include "data/offline_db.h"
#include "data/sales_repositories.h"

namespace sorvanta {

ShiftRecords dataShiftRecords() {
  ShiftRecords r;
  r.latestShifts = [] { return ShiftRepository::latest(); };
  r.shiftsOfUser = [](std::string userId) { return ShiftRepository::byUser(std::move(userId)); };
  r.findShift = [](std::string id) { return OfflineDB::get(boxes::kShifts, std::move(id)); };
  r.saveShift = [](CashRegister shift) { return ShiftRepository::save(std::move(shift)); };
  r.replaceShift = [](CashRegister shift, vorn::Map read) {
    std::string id = shift.id;
    return OfflineDB::write(
        {RecordWrite::put(boxes::kShifts, std::move(id), shift.toJson()).ifStored(std::move(read))});
  };
  r.moneyOfShift = [](std::string id) { return SaleRepository::moneyOfShift(std::move(id)); };
  r.movementsOfShift = [](std::string id) {
    return CashMovementRepository::byShift(std::move(id));
  };
  r.saveMovement = [](CashMovement m) { return CashMovementRepository::save(std::move(m)); };
  return r;
}

}  // namespace sorvanta
