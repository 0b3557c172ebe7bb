#include "ui/ui_format.h"

#include <QHash>

#include <QJSEngine>

#include "data/enums.h"
#include "i18n/translate.h"
#include "ui/formatting.h"
#include "ui/numeric_keypad_logic.h"
#include "ui/stock_badge_look.h"

namespace sorvanta {
namespace {

UiFormat* g_instance = nullptr;

std::optional<UnitDisplay> unitByName(const QString& name) {
  return enumByName<UnitDisplay>(name.toStdString());
}

}  // namespace

UiFormat::UiFormat(QObject* parent) : QObject(parent) { g_instance = this; }

UiFormat::~UiFormat() {
  if (g_instance == this) g_instance = nullptr;
}

UiFormat* UiFormat::instance() { return g_instance; }

UiFormat* UiFormat::create(QQmlEngine*, QJSEngine*) {
  if (g_instance) QJSEngine::setObjectOwnership(g_instance, QJSEngine::CppOwnership);
  return g_instance;
}

void UiFormat::setCurrency(const QString& code, const QString& symbol) {
  if (code == currencyCode_ && symbol == currencySymbol_) return;
  currencyCode_ = code;
  currencySymbol_ = symbol;
  bump();
}

void UiFormat::setLocale(const QString& localeCode) {
  if (localeCode == locale_) return;
  locale_ = localeCode;
  bump();
}

void UiFormat::setStoreLogoUrl(const QUrl& url) {
  if (url == storeLogoUrl_) return;
  storeLogoUrl_ = url;
  bump();
}

void UiFormat::bump() {
  ++revision_;
  emit revisionChanged();
}

bool UiFormat::symbolAfterAmount() const { return isSymbolAfterAmountFor(currencyCode_); }
QString UiFormat::currencySymbolPrefix() const { return currencySymbol_ + QLatin1Char(' '); }
int UiFormat::currencyDecimals() const { return currencyDecimalsFor(currencyCode_); }

QString UiFormat::money(double amount) const {
  return formatMoneyIn(amount, currencyCode_, currencySymbol_);
}

QString UiFormat::quantity(const QString& unit, qint64 storedQuantity) const {
  const std::optional<UnitDisplay> u = unitByName(unit);
  return u ? formatQuantity(*u, storedQuantity) : QString::number(storedQuantity);
}

QString UiFormat::dateTime(const QDateTime& dateTime) const {
  return formatDateTime(dateTime, locale_);
}

QString UiFormat::date(const QDate& date) const { return formatDate(date, locale_); }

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
