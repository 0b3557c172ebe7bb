#include "sales/sale_texts.h"

#include <QDateTime>

#include <chrono>

#include "app/core/ui_text.h"
#include "data/time_zone.h"
#include "ui/formatting.h"

namespace sorvanta {

QString statusName(SaleStatus status) {
  const std::string_view name = enumName(status);
  return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).toUpper();
}

QString saleDateText(Instant t) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(t);
  const auto ms = duration_cast<milliseconds>(local.time_since_epoch()).count();
  return formatDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), interfaceLanguage());
}

QString saleMoneyText(const std::optional<Store>& store, double amount) {
  if (!store) return formatMoneyIn(amount, {}, {});
  return formatMoneyIn(amount, QString::fromStdString(store->currencyCode),
                       QString::fromStdString(store->currencySymbol));
}

QString lineQuantityText(const std::optional<Store>& store, int64_t quantity, double price) {
  return QString::number(quantity) + QStringLiteral(" x ") + saleMoneyText(store, price);
}

}  // namespace sorvanta
