// The record operations of the shift screens, as the data layer provides
// them (boxes "shifts", "sales" and "cash_movements"). Every operation runs
// on the UI thread's event loop; a failing one throws and the caller
// reports it.
#ifndef SORVANTA_SHIFTS_SHIFT_RECORDS_H_
#define SORVANTA_SHIFTS_SHIFT_RECORDS_H_

#include <QCoroTask>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/record_writes.h"
#include "data/sales_records.h"

namespace sorvanta {

struct ShiftRecords {
  // The last 100 shifts of the box in key order, newest first.
  std::function<QCoro::Task<std::vector<CashRegister>>()> latestShifts;
  // The newest 100 shifts opened by the user, by opening time.
  std::function<QCoro::Task<std::vector<CashRegister>>(std::string userId)> shiftsOfUser;
  // The shift stored under `id` as it is now (its stored map), or none.
  std::function<QCoro::Task<std::optional<vorn::Map>>(std::string id)> findShift;
  // Stores the shift under its id, replacing what is there.
  std::function<QCoro::Task<void>(CashRegister shift)> saveShift;
  // Stores `shift` under its id only while the stored shift is still
  // `read` (as findShift gave it); throws WriteConflict otherwise, with
  // nothing stored.
  std::function<QCoro::Task<void>(CashRegister shift, vorn::Map read)> replaceShift;
  // Every record the shift's figures are made from: its sales with their
  // refund records, and the refunds made in it with the sales they refund
  // and those sales' refund records (data/shift_summary.h). It may give
  // more, and a record twice: the figures count each where it belongs.
  std::function<QCoro::Task<std::vector<Sale>>(std::string shiftId)> moneyOfShift;
  // Every cash movement of the shift, newest createdAt first.
  std::function<QCoro::Task<std::vector<CashMovement>>(std::string shiftId)> movementsOfShift;
  std::function<QCoro::Task<void>(CashMovement movement)> saveMovement;
};

// The operations over the typed record access: locally, or on the LAN
// server in client mode.
ShiftRecords dataShiftRecords();

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_RECORDS_H_
