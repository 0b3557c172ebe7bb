#include "shifts/shift_permissions.h"

namespace sorvanta {

bool mayCloseShift(const User& user, const CashRegister& shift) {
  if (!user.hasPermission("shifts.close")) return false;
  return user.role != UserRole::cashier || shift.userId == user.id;
}

bool mayRecordCash(const User& user, CashMovementType type) {
  return user.hasPermission(type == CashMovementType::cashIn ? "shifts.cash_in"
                                                             : "shifts.cash_out");
}

ShiftPageControls shiftPageControls(const User* user, const CashRegister* sessionShift) {
  ShiftPageControls c;
  if (!user) return c;
  c.openButton = !sessionShift && user->hasPermission("shifts.open");
  c.closeButton = sessionShift && mayCloseShift(*user, *sessionShift);
  c.exportMenu = user->hasPermission("shifts.export");
  c.cashInButton = sessionShift && mayRecordCash(*user, CashMovementType::cashIn);
  c.cashOutButton = sessionShift && mayRecordCash(*user, CashMovementType::cashOut);
  return c;
}

}  // namespace sorvanta
