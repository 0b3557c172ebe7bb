// Shared pieces of the shift screens' tests: a session with a store and a
// terminal, the staff who use the shifts page, sales and movements, and a
// feedback that records what the user was told.
#ifndef SORVANTA_TESTS_SHIFTS_SHIFT_TEST_SUPPORT_H_
#define SORVANTA_TESTS_SHIFTS_SHIFT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <QString>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "app/core/page_feedback.h"
#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "app/qt_app.h"
#include "data/clock.h"
#include "data/sales_records.h"
#include "data/store_records.h"
#include "data/time_zone.h"

namespace sorvanta::testing {

struct Told {
  SnackType type;
  QString message;
  friend bool operator==(const Told&, const Told&) = default;
};

inline void PrintTo(const Told& t, std::ostream* os) {
  *os << "{" << static_cast<int>(t.type) << ", " << t.message.toStdString() << "}";
}

inline Told told(SnackType type, const char* key) {
  return Told{type, uiText(QString::fromUtf8(key))};
}

// Records every snackbar; answers every question with `answer`.
struct RecordedFeedback {
  std::vector<Told> told;
  std::optional<bool> answer = true;
  int questions = 0;

  PageFeedback feedback() {
    PageFeedback f;
    f.notify = [this](SnackType type, const QString& message) { told.push_back({type, message}); };
    f.confirm = [this](QString, QString, QString) -> QCoro::Task<std::optional<bool>> {
      ++questions;
      co_return answer;
    };
    return f;
  }
  Told last() const { return told.empty() ? Told{SnackType::info, "(nothing)"} : told.back(); }
};

inline User person(const char* id, const char* name, UserRole role,
                   std::vector<std::string> keys) {
  return User{.id = id, .storeId = "store-1", .name = name, .role = role,
              .permissions = std::move(keys)};
}

inline User bia() {  // a cashier who runs her own shifts
  return person("bia", "Bia", UserRole::cashier,
                {"sales.create", "shifts.open", "shifts.close", "shifts.cash_in",
                 "shifts.cash_out"});
}
inline User caio() {  // another cashier, with the close key too
  return person("caio", "Caio", UserRole::cashier, {"shifts.open", "shifts.close"});
}
inline User mia() {  // a manager who may close anyone's shift
  return person("mia", "Mia", UserRole::manager, {"shifts.open", "shifts.close"});
}
inline User olga() { return person("olga", "Olga", UserRole::owner, {}); }

inline Store shopStore() {
  return Store{.id = "store-1", .name = "Mercadinho", .currencyCode = "BRL",
               .currencySymbol = "R$"};
}

inline POSDevice terminal(const char* id, const char* name, bool active = true) {
  return POSDevice{.id = id, .name = name, .storeId = "store-1", .isActive = active};
}

// 8 May 2024 at the local time given (UTC-3 under ShiftTestClock).
inline Instant at(int h, int m, int s = 0) {
  using namespace std::chrono;
  return Instant(sys_days(year(2024) / May / 8) + hours(h + 3) + minutes(m) + seconds(s));
}

inline PaymentSummary pay(const char* type, const char* name, double amount) {
  return PaymentSummary{.type = type, .name = name, .amount = amount};
}

inline Sale saleOf(const std::string& id, const CashRegister& shift, Instant when,
                   SaleStatus status, double total, std::vector<PaymentSummary> payments) {
  return Sale{.id = id, .saleNumber = "S-" + id, .storeId = "store-1", .shiftId = shift.id,
              .userId = shift.userId, .userName = shift.userName, .posId = shift.posId,
              .posName = shift.posName, .payments = std::move(payments), .total = total,
              .status = status, .createdAt = when};
}

inline CashMovement movementOf(const std::string& id, const CashRegister& shift, Instant when,
                               CashMovementType type, double amount) {
  return CashMovement{.id = id, .shiftId = shift.id, .type = type, .amount = amount,
                      .userId = shift.userId, .userName = shift.userName, .createdAt = when};
}

inline CashRegister openShiftOf(const std::string& id, const User& u, Instant opened,
                                double initialCash) {
  return CashRegister{.id = id, .storeId = "store-1", .posId = "t1", .posName = "Caixa 1",
                      .userId = u.id, .userName = u.name, .initialCash = initialCash,
                      .status = ShiftStatus::open, .openedAt = opened};
}

// The zone and clock of every shift test: UTC-3, 8 May 2024 18:00.
struct ShiftTestClock {
  FixedOffsetTimeZone zone{std::chrono::hours(-3)};
  ScopedTimeZone zoneGuard{zone};
  ManualClock clock{at(18, 0)};
  ScopedClock clockGuard{clock};
};

}  // namespace sorvanta::testing

#endif  // SORVANTA_TESTS_SHIFTS_SHIFT_TEST_SUPPORT_H_
