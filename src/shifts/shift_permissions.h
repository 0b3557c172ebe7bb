// Who may do what with shifts. The pages show an action only to a user who
// may take it, and the controllers check again where the action runs.
#ifndef SORVANTA_SHIFTS_SHIFT_PERMISSIONS_H_
#define SORVANTA_SHIFTS_SHIFT_PERMISSIONS_H_

#include "data/enums.h"
#include "data/sales_records.h"
#include "data/store_records.h"

namespace sorvanta {

// Holds "shifts.close" and, for a cashier, opened `shift` themselves.
// Owners, admins and managers with the key may close anyone's shift.
bool mayCloseShift(const User& user, const CashRegister& shift);

// Holds "shifts.cash_in" for cashIn, "shifts.cash_out" for cashOut.
bool mayRecordCash(const User& user, CashMovementType type);

// The controls of the shifts page.
struct ShiftPageControls {
  bool openButton = false;   // no shift in the session, "shifts.open"
  bool closeButton = false;  // a shift in the session that the user may close
  bool exportMenu = false;   // "shifts.export"
  bool cashInButton = false;   // a shift in the session, "shifts.cash_in"
  bool cashOutButton = false;  // a shift in the session, "shifts.cash_out"

  friend bool operator==(const ShiftPageControls&, const ShiftPageControls&) = default;
};

// `user` none (nobody signed in) shows nothing.
ShiftPageControls shiftPageControls(const User* user, const CashRegister* sessionShift);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_PERMISSIONS_H_
