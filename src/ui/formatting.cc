#include "ui/formatting.h"

#include <array>

#include "ui/decimal_text.h"

namespace sorvanta {
namespace {

bool isOneOf(const QString& code, std::initializer_list<const char*> codes) {
  for (const char* c : codes) {
    if (code == QLatin1String(c)) return true;
  }
  return false;
}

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
  if (isOneOf(code, {"JPY", "KRW", "VND", "BIF", "CLP", "DJF", "GNF", "ISK", "KMF",
                     "MGA", "PYG", "RWF", "UGX", "VUV", "XAF", "XOF", "XPF", "MZN",
                     "AOA", "SLL", "GHS"})) {
    return 0;
  }
  if (isOneOf(code, {"KWD", "BHD", "OMR", "JOD", "LYD", "IQD", "TND"})) return 3;
  return 2;
}

bool isSymbolAfterAmountFor(const QString& code) {
  return isOneOf(code, {"MZN", "AOA", "STN", "CVE", "MRU", "MAD", "TND", "DZD", "RON",
                        "RSD", "SEK", "NOK", "DKK", "CZK"});
}

QString formatMoneyIn(double amount, const QString& currencyCode,
                      const QString& currencySymbol) {
  const int decimals = currencyDecimalsFor(currencyCode);
  const RoundedDecimal r = roundHalfAwayFromZero(amount, decimals);
  QString digits = QString::fromStdString(groupThousands(r.integer));
  if (decimals > 0) digits += QLatin1Char('.') + QString::fromStdString(r.fraction);
  const QString sign = r.negative ? QStringLiteral("-") : QString();
  if (currencySymbol.isEmpty()) return sign + digits;
  if (isSymbolAfterAmountFor(currencyCode)) {
    return sign + digits + QLatin1Char(' ') + currencySymbol;
  }
  return sign + currencySymbol + digits;
}

QString trimDecimals3(double value) {
  const RoundedDecimal r = roundHalfAwayFromZero(value, 3);
  QString fraction = QString::fromStdString(r.fraction);
  while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
  QString text = QString::fromStdString(r.integer);
  if (!fraction.isEmpty()) text += QLatin1Char('.') + fraction;
  return r.negative ? QLatin1Char('-') + text : text;
}

QString formatQuantity(UnitDisplay unit, int64_t storedQuantity) {
  const double shown = static_cast<double>(storedQuantity) /
                       static_cast<double>(unitScale(unit));
  const std::string_view symbol = unitSymbol(unit);
  return trimDecimals3(shown) + QLatin1Char(' ') +
         QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size()));
}

QString formatDateTime(const QDateTime& dateTime, const QString& localeCode) {
  if (!dateTime.isValid()) return {};
  const DateTexts& texts = dateTextsFor(localeCode);
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  const QString month = QString::fromLatin1(texts.shortMonths[date.month() - 1]);
  if (texts.englishOrder) {
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1 %2, %3 %4:%5 %6")
        .arg(month)
        .arg(date.day())
        .arg(date.year())
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
  }
  return QStringLiteral("%1 de %2 de %3 %4:%5")
      .arg(date.day())
      .arg(month)
      .arg(date.year())
      .arg(time.hour(), 2, 10, QLatin1Char('0'))
      .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

}  // namespace sorvanta
