#include "shifts/shift_texts.h"

#include <chrono>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/shift_summary.h"
#include "data/time_zone.h"
#include "ui/formatting.h"
#include "ui/money.h"

namespace sorvanta {

QDateTime wallClockOf(Instant t) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(t);
  const auto ms = duration_cast<milliseconds>(local.time_since_epoch()).count();
  return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString dateTimeText(Instant t) { return formatDateTime(wallClockOf(t), interfaceLanguage()); }

QString moneyText(const SessionController* session, double amount) {
  if (!session || !session->currentStore()) return formatMoneyIn(amount, {}, {});
  const Store& store = *session->currentStore();
  return formatMoneyIn(amount, QString::fromStdString(store.currencyCode),
                       QString::fromStdString(store.currencySymbol));
}

int storeDecimals(const SessionController* session) {
  return currencyDecimalsFor(session && session->currentStore()
                                 ? std::string_view(session->currentStore()->currencyCode)
                                 : std::string_view());
}

QString signedMoneyText(const SessionController* session, double amount) {
  return (amount >= 0 ? QStringLiteral("+") : QString()) + moneyText(session, amount);
}

QString durationText(Instant from, Instant to) {
  return QString::fromStdString(shiftLengthText(from, to));
}

QString shiftDurationText(const CashRegister& shift) { return shiftDurationText(shift, now()); }

QString shiftDurationText(const CashRegister& shift, Instant asOf) {
  return durationText(shift.openedAt, shift.closedAt ? *shift.closedAt : asOf);
}

}  // namespace sorvanta
