#include "ui/formatting.h"

#include <gtest/gtest.h>

#include "app/qt_app.h"

namespace sorvanta {
namespace {

struct MoneyCase {
  const char* code;
  const char* symbol;
  double amount;
  const char* text;
};

TEST(FormatMoney, DecimalsSymbolPlaceGroupingAndSign) {
  const MoneyCase cases[] = {
      // The worked examples.
      {"AOA", "Kz", 1234.5, "1,235 Kz"},
      {"AOA", "Kz", 0, "0 Kz"},
      {"USD", "$", 1234.5, "$1,234.50"},
      {"USD", "$", -5, "-$5.00"},
      {"JPY", "¥", 1234.5, "¥1,235"},
      {"TND", "$", 2.5, "2.500 $"},
      {"KWD", "$", 1234.5, "$1,234.500"},
      // Symbol after the amount with two decimals; a code in neither table.
      {"SEK", "kr", 10, "10.00 kr"},
      {"BRL", "R$", 1234567.891, "R$1,234,567.89"},
      {"", "", 3.1, "3.10"},
      {"usd", "$", 1, "$1.00"},  // codes are case-sensitive: 2 decimals anyway
      // Halves away from zero, also where printf would round to even.
      {"JPY", "¥", 12.5, "¥13"},
      {"JPY", "¥", -12.5, "-¥13"},
      {"USD", "$", 0.125, "$0.13"},
      {"USD", "$", 1.005, "$1.01"},
      {"USD", "$", 2.675, "$2.68"},
      {"USD", "$", 999.995, "$1,000.00"},
      {"USD", "$", -0.004, "$0.00"},  // no sign on a zero
      {"MZN", "MT", -1234567, "-1,234,567 MT"},
      {"XOF", "CFA", 999999.5, "CFA1,000,000"},
      {"CZK", "Kč", 0.5, "0.50 Kč"},
      {"OMR", "", 1.0005, "1.001"},
  };
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(formatMoneyIn(c.amount, QString::fromUtf8(c.code), QString::fromUtf8(c.symbol)),
              QString::fromUtf8(c.text));
  }
}

TEST(FormatMoney, TablesOfDecimalsAndSymbolAfterAmount) {
  for (const char* code : {"MZN", "AOA", "STN", "CVE", "MRU", "MAD", "TND", "DZD", "RON",
                           "RSD", "SEK", "NOK", "DKK", "CZK"}) {
    EXPECT_TRUE(isSymbolAfterAmountFor(QString::fromLatin1(code))) << code;
  }
  for (const char* code : {"USD", "EUR", "BRL", "JPY", "KWD", ""}) {
    EXPECT_FALSE(isSymbolAfterAmountFor(QString::fromLatin1(code))) << code;
  }
  for (const char* code : {"JPY", "KRW", "VND", "BIF", "CLP", "DJF", "GNF", "ISK", "KMF", "MGA",
                           "PYG", "RWF", "UGX", "VUV", "XAF", "XOF", "XPF", "MZN", "AOA", "SLL",
                           "GHS"}) {
    EXPECT_EQ(currencyDecimalsFor(QString::fromLatin1(code)), 0) << code;
  }
  for (const char* code : {"KWD", "BHD", "OMR", "JOD", "LYD", "IQD", "TND"}) {
    EXPECT_EQ(currencyDecimalsFor(QString::fromLatin1(code)), 3) << code;
  }
  EXPECT_EQ(currencyDecimalsFor(QStringLiteral("EUR")), 2);
}

TEST(FormatQuantity, UnitsAndTrimming) {
  const struct {
    UnitDisplay unit;
    int64_t stored;
    const char* text;
  } cases[] = {
      {UnitDisplay::kg, 2500, "2.5 kg"},    {UnitDisplay::meter, 150, "1.5 m"},
      {UnitDisplay::unit, 3, "3 un"},       {UnitDisplay::liter, 1000, "1 L"},
      {UnitDisplay::kg, 1, "0.001 kg"},     {UnitDisplay::meter, 5, "0.05 m"},
      {UnitDisplay::kg, -1250, "-1.25 kg"}, {UnitDisplay::kg, 0, "0 kg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatQuantity(c.unit, c.stored), c.text);
  }
  const struct {
    double value;
    const char* text;
  } trims[] = {{2.5, "2.5"},   {2.0, "2"},         {0.0004, "0"},       {10, "10"},
               {100, "100"},   {0.0005, "0.001"},  {-1.25, "-1.25"},    {-0.0004, "0"},
               {2.0005, "2.001"}, {1234567.1, "1234567.1"}};
  for (const auto& t : trims) {
    EXPECT_EQ(trimDecimals3(t.value), t.text) << t.value;
  }
}

TEST(FormatDateTime, EachLanguageHasItsOwnForm) {
  const QDateTime afternoon(QDate(2025, 1, 5), QTime(15, 7));
  const QDateTime midnight(QDate(2024, 12, 31), QTime(0, 30));
  const QDateTime noon(QDate(2024, 9, 9), QTime(12, 0), Qt::UTC);
  const struct {
    QDateTime at;
    const char* locale;
    const char* text;
  } cases[] = {
      {afternoon, "en", "Jan 5, 2025 3:07 PM"},
      {afternoon, "pt", "5 de jan. de 2025 15:07"},
      {midnight, "en", "Dec 31, 2024 12:30 AM"},
      {midnight, "pt", "31 de dez. de 2024 00:30"},
      {noon, "en", "Sep 9, 2024 12:00 PM"},  // shown as held: no time-zone change
      {noon, "pt_BR", "9 de set. de 2024 12:00"},
      {noon, "en_US", "Sep 9, 2024 12:00 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatDateTime(c.at, c.locale), c.text) << c.locale;
  }
  EXPECT_EQ(formatDateTime(QDateTime(), "en"), "");
}

TEST(FormatTimeOfDay, TheTimePartOfTheDateTime) {
  const QDate day(2025, 1, 5);
  EXPECT_EQ(formatTimeOfDay(QDateTime(day, QTime(15, 7)), "en"), "3:07 PM");
  EXPECT_EQ(formatTimeOfDay(QDateTime(day, QTime(15, 7)), "pt"), "15:07");
  EXPECT_EQ(formatTimeOfDay(QDateTime(day, QTime(0, 5)), "en_US"), "12:05 AM");
  EXPECT_EQ(formatTimeOfDay(QDateTime(day, QTime(8, 0)), "pt_BR"), "08:00");
  EXPECT_EQ(formatTimeOfDay(QDateTime(), "en"), "");
}

}  // namespace
}  // namespace sorvanta
