#include "ui/ui_format.h"

#include <QHash>

#include "app/core/app_settings_controller.h"
#include "data/enums.h"
#include "data/storage_service.h"
#include "i18n/translate.h"
#include "app/core/session_controller.h"
#include "ui/formatting.h"
#include "ui/numeric_keypad_logic.h"
#include "ui/session_format.h"
#include "ui/stock_badge_look.h"

namespace sorvanta {
namespace {

std::optional<UnitDisplay> unitByName(const QString& name) {
  return enumByName<UnitDisplay>(name.toStdString());
}

}  // namespace

UiFormat::UiFormat(QObject* parent) : QObject(parent) {
  if (auto* session = SessionController::instance()) {
    connect(session, &SessionController::currentStoreChanged, this, &UiFormat::bump);
  }
  if (auto* settings = AppSettingsController::instance()) {
    connect(settings, &AppSettingsController::localeChanged, this, &UiFormat::bump);
  }
}

void UiFormat::bump() {
  ++revision_;
  emit revisionChanged();
}

bool UiFormat::symbolAfterAmount() const { return isSymbolAfterAmount(); }
QString UiFormat::currencySymbolPrefix() const { return sorvanta::currencySymbolPrefix(); }
int UiFormat::currencyDecimals() const { return sorvanta::currencyDecimals(); }

QUrl UiFormat::storeLogoUrl() const {
  const SessionController* session = SessionController::instance();
  const QString path = session ? session->storeLogoPath() : QString();
  if (path.isEmpty()) return {};
  return QUrl::fromLocalFile(StorageService::resolvePath(path));
}

QString UiFormat::money(double amount) const { return formatMoney(amount); }

QString UiFormat::quantity(const QString& unit, qint64 storedQuantity) const {
  const std::optional<UnitDisplay> u = unitByName(unit);
  return u ? formatQuantity(*u, storedQuantity) : QString::number(storedQuantity);
}

QString UiFormat::dateTime(const QDateTime& dateTime) const {
  return formatDateTime(dateTime);
}

QString UiFormat::trimDecimals3(double value) const { return sorvanta::trimDecimals3(value); }

QVariantMap UiFormat::keypadPress(const QString& text, const QString& key, int decimals,
                                  int maxLength, bool replaceOnNextKey) const {
  KeypadState state{text, replaceOnNextKey};
  if (key.size() == 1) state = sorvanta::keypadPress(state, key.at(0), decimals, maxLength);
  return {{QStringLiteral("text"), state.text},
          {QStringLiteral("replaceOnNextKey"), state.replaceOnNextKey}};
}

QString UiFormat::keypadBackspace(const QString& text) const {
  return sorvanta::keypadBackspace(text);
}

QVariantMap UiFormat::stockBadge(const QVariantMap& product) const {
  const bool fraction =
      product.value(QStringLiteral("soldBy")).toString() == QLatin1String("fraction");
  const StockBadgeLook look = stockBadgeLook(
      product.value(QStringLiteral("trackStock")).toBool(),
      product.value(QStringLiteral("stock")).toLongLong(),
      fraction ? SoldBy::fraction : SoldBy::each,
      unitByName(product.value(QStringLiteral("unitDisplay")).toString()));
  return {{QStringLiteral("chip"), look.chip},
          {QStringLiteral("text"), look.text},
          {QStringLiteral("color"), look.color}};
}

QString UiFormat::fill(const QString& text, const QVariantMap& params) const {
  QHash<QString, QString> values;
  for (auto it = params.cbegin(); it != params.cend(); ++it) {
    values.insert(it.key(), it.value().toString());
  }
  // With no language, translateWith looks nothing up and only fills the
  // placeholders of the text it is given.
  return translateWith(text, QString(), values);
}

}  // namespace sorvanta
