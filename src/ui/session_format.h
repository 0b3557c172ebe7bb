// The formatting operations in the form pages call them: money in the
// currency of the session's store, dates in the interface language. They
// need the session to hold a store (start-up loads it before any page that
// shows money); without one they use the empty currency code and symbol.
#ifndef SORVANTA_UI_SESSION_FORMAT_H_
#define SORVANTA_UI_SESSION_FORMAT_H_

#include <QDateTime>
#include <QString>

namespace sorvanta {

// Decimals of the store's currency (0, 2 or 3).
int currencyDecimals();
// Whether the store's currency symbol follows the amount.
bool isSymbolAfterAmount();
// The store's currency symbol and one blank: the prefix of money fields.
QString currencySymbolPrefix();
// `amount` in the store's currency (see formatMoneyIn).
QString formatMoney(double amount);
// The interface language: "pt" or "en".
QString currentLocaleCode();
// formatDateTime in the interface language.
QString formatDateTime(const QDateTime& dateTime);

}  // namespace sorvanta

#endif  // SORVANTA_UI_SESSION_FORMAT_H_
