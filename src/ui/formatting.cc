#include "ui/formatting.h"

#include <array>

#include "ui/money.h"

namespace sorvanta {
namespace {

struct DateTexts {
  std::array<const char*, 12> shortMonths;
  bool englishOrder;  // "MMM d, y h:mm a" rather than "d 'de' MMM 'de' y HH:mm"
};

const DateTexts kEnglish{
    {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
    true};
const DateTexts kPortuguese{{"jan.", "fev.", "mar.", "abr.", "mai.", "jun.", "jul.",
                             "ago.", "set.", "out.", "nov.", "dez."},
                            false};

// The date texts of a locale code, else of its language alone; English for
// a language without texts of its own.
const DateTexts& dateTextsFor(const QString& localeCode) {
  const QString language = localeCode.section(QLatin1Char('_'), 0, 0)
                               .section(QLatin1Char('-'), 0, 0)
                               .toLower();
  return language == QLatin1String("pt") ? kPortuguese : kEnglish;
}

}  // namespace

int currencyDecimalsFor(const QString& code) {
  return sorvanta::currencyDecimalsFor(code.toStdString());
}

bool isSymbolAfterAmountFor(const QString& code) {
  return sorvanta::isSymbolAfterAmountFor(code.toStdString());
}

QString formatMoneyIn(double amount, const QString& currencyCode,
                      const QString& currencySymbol) {
  return QString::fromStdString(
      formatMoneyText(amount, currencyCode.toStdString(), currencySymbol.toStdString()));
}

QString trimDecimals3(double value) { return QString::fromStdString(trimDecimals3Text(value)); }

QString formatQuantity(UnitDisplay unit, int64_t storedQuantity) {
  return QString::fromStdString(formatQuantityText(unit, storedQuantity));
}

QString formatDate(const QDate& date, const QString& localeCode) {
  if (!date.isValid()) return {};
  const DateTexts& texts = dateTextsFor(localeCode);
  const QString month = QString::fromLatin1(texts.shortMonths[date.month() - 1]);
  if (texts.englishOrder) {
    return QStringLiteral("%1 %2, %3").arg(month).arg(date.day()).arg(date.year());
  }
  return QStringLiteral("%1 de %2 de %3").arg(date.day()).arg(month).arg(date.year());
}

QString formatDateTime(const QDateTime& dateTime, const QString& localeCode) {
  if (!dateTime.isValid()) return {};
  return formatDate(dateTime.date(), localeCode) + QLatin1Char(' ') +
         formatTimeOfDay(dateTime, localeCode);
}

QString formatTimeOfDay(const QDateTime& dateTime, const QString& localeCode) {
  if (!dateTime.isValid()) return {};
  const QTime time = dateTime.time();
  if (dateTextsFor(localeCode).englishOrder) {
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
  }
  return QStringLiteral("%1:%2")
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

const char* statusLabelKey(SaleStatus status) {
  switch (status) {
    case SaleStatus::paid:
      return "sale.status_paid";
    case SaleStatus::refunded:
      return "sale.status_refunded";
    case SaleStatus::partialRefunded:
      return "sale.status_partial_refund";
  }
  return "sale.status_paid";
}

}  // namespace sorvanta
