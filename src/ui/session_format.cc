#include "ui/session_format.h"

#include "app/core/ui_text.h"
#include "app/core/session_controller.h"
#include "ui/formatting.h"

namespace sorvanta {
namespace {

QString storeText(std::string Store::*field) {
  const SessionController* session = SessionController::instance();
  if (!session || !session->currentStore()) return {};
  return QString::fromStdString((*session->currentStore()).*field);
}

QString currencyCode() { return storeText(&Store::currencyCode); }
QString currencySymbol() { return storeText(&Store::currencySymbol); }

}  // namespace

int currencyDecimals() { return currencyDecimalsFor(currencyCode()); }

bool isSymbolAfterAmount() { return isSymbolAfterAmountFor(currencyCode()); }

QString currencySymbolPrefix() { return currencySymbol() + QLatin1Char(' '); }

QString formatMoney(double amount) {
  return formatMoneyIn(amount, currencyCode(), currencySymbol());
}

QString currentLocaleCode() { return interfaceLanguage(); }

QString formatDateTime(const QDateTime& dateTime) {
  return formatDateTime(dateTime, currentLocaleCode());
}

}  // namespace sorvanta
