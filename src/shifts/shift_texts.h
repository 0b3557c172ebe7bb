// Texts the shift screens build in C++: date-times in the interface
// language and money in the currency of the session's store.
#ifndef SORVANTA_SHIFTS_SHIFT_TEXTS_H_
#define SORVANTA_SHIFTS_SHIFT_TEXTS_H_

#include <QDateTime>
#include <QString>

#include "data/clock.h"
#include "data/sales_records.h"

namespace sorvanta {

class SessionController;

// The local wall-clock reading of `t` as a QDateTime whose fields are that
// reading (what the screens show; no zone conversion follows).
QDateTime wallClockOf(Instant t);

// The date and time of `t` in the interface language.
QString dateTimeText(Instant t);

// `amount` in the currency of the session's store; the empty currency
// while the session holds no store (or there is no session).
QString moneyText(const SessionController* session, double amount);

// The decimals of the currency of the session's store (2 without one).
int storeDecimals(const SessionController* session);

// moneyText preceded by "+" when the amount is 0 or more: how a difference
// between counted and expected cash is shown.
QString signedMoneyText(const SessionController* session, double amount);

// How long a shift ran: "2h 5m" from one hour up, else "45m" ("0m"); whole
// hours and minutes, cut towards zero, so a closing before the opening
// reads "-5m". The end is the closing time, or for an open shift `asOf`
// (now when not given).
QString durationText(Instant from, Instant to);
QString shiftDurationText(const CashRegister& shift);
QString shiftDurationText(const CashRegister& shift, Instant asOf);

}  // namespace sorvanta

#endif  // SORVANTA_SHIFTS_SHIFT_TEXTS_H_
