#include "setup/country_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <nlohmann/json.hpp>

namespace sorvanta {
namespace {

using nlohmann::json;

json mozambique() {
  return {{"name", "Mozambique"},        {"code", "MZ"},        {"phoneCode", "+258"},
          {"flagEmoji", "🇲🇿"},           {"nativeName", "Moçambique"},
          {"currency", "MZN"},           {"currencySymbol", "MT"}};
}

QStringList codes(const QList<CountryInfo>& countries) {
  QStringList out;
  for (const auto& c : countries) out << c.code;
  return out;
}

TEST(CountryInfoTest, FromJsonReadsEveryField) {
  CountryInfo c = CountryInfo::fromJson(mozambique());
  EXPECT_EQ(c.toString(),
            QStringLiteral("CountryInfo(name: Mozambique, code: MZ, phoneCode: +258, "
                           "flagEmoji: 🇲🇿, nativeName: Moçambique, currency: MZN, "
                           "currencySymbol: MT)"));
}

TEST(CountryInfoTest, MissingOrNullCurrencyReadsEmpty) {
  json null = mozambique();
  null["currency"] = nullptr;
  null["currencySymbol"] = nullptr;
  json missing = mozambique();
  missing.erase("currency");
  missing.erase("currencySymbol");
  for (const json& entry : {null, missing}) {
    const CountryInfo c = CountryInfo::fromJson(entry);
    EXPECT_EQ(c.currency, QString());
    EXPECT_EQ(c.currencySymbol, QString());
    EXPECT_EQ(c.toString(),
              QStringLiteral("CountryInfo(name: Mozambique, code: MZ, phoneCode: +258, "
                             "flagEmoji: 🇲🇿, nativeName: Moçambique, currency: , "
                             "currencySymbol: )"));
  }
}

// Any bad entry fails the whole list: no partial list comes back.
TEST(CountryListTest, BadEntryFailsWholeList) {
  struct Case {
    const char* key;
    bool remove;
    json value;
  };
  const Case cases[] = {
      {"name", true, {}},           {"code", true, {}},         {"phoneCode", true, {}},
      {"flagEmoji", true, {}},      {"nativeName", true, {}},   {"name", false, 12},
      {"code", false, nullptr},     {"phoneCode", false, 258},  {"flagEmoji", false, json::array()},
      {"nativeName", false, false}, {"currency", false, 508},   {"currencySymbol", false, json::object()},
  };
  for (const Case& c : cases) {
    json bad = mozambique();
    if (c.remove) {
      bad.erase(c.key);
    } else {
      bad[c.key] = c.value;
    }
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(CountryInfo::fromJson(bad), CountryListError);
    const std::string list = json::array({mozambique(), bad}).dump();
    EXPECT_THROW(parseCountries(QByteArray::fromStdString(list)), CountryListError);
  }
}

TEST(CountryListTest, MalformedTextFails) {
  for (const char* text : {"", "{}", "[1]", "[{\"name\": \"x\"", "not json", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseCountries(QByteArray(text)), CountryListError);
  }
  EXPECT_TRUE(parseCountries("[]").isEmpty());
}

TEST(CountryListTest, ParseKeepsTextOrder) {
  json second = mozambique();
  second["name"] = "Angola";
  second["code"] = "AO";
  const auto list = parseCountries(QByteArray::fromStdString(json::array({mozambique(), second}).dump()));
  EXPECT_EQ(codes(list), (QStringList{"MZ", "AO"}));
}

TEST(CountryInfoTest, MatchesEachFieldButPhoneCodeIsNotLowerCased) {
  const CountryInfo c = CountryInfo::fromJson(mozambique());
  for (const char* q : {"moz", "çambique", "mz", "mzn", "mt", "+25", "258", ""}) {
    EXPECT_TRUE(c.matches(QString::fromUtf8(q))) << q;
  }
  for (const char* q : {"MZ", "brl", "+1", "angola"}) {
    EXPECT_FALSE(c.matches(QString::fromUtf8(q))) << q;
  }
  CountryInfo noCurrency = c;
  noCurrency.currency.clear();
  noCurrency.currencySymbol.clear();
  EXPECT_TRUE(noCurrency.matches(QStringLiteral("moç")));
  EXPECT_FALSE(noCurrency.matches(QStringLiteral("mzn")));
}

TEST(CountrySearchTest, EmptyQueryGivesWholeList) {
  const auto all = loadCountries();
  ASSERT_GT(all.size(), 200);
  EXPECT_EQ(searchCountries(QString()), all);
}

TEST(CountrySearchTest, CurrencyCodeInLowerCase) {
  EXPECT_EQ(codes(searchCountries("mzn")), QStringList{"MZ"});
  EXPECT_EQ(codes(searchCountries("brl")), QStringList{"BR"});
  const auto euro = searchCountries("eur");
  for (const char* code : {"DE", "FR", "PT", "AX", "GR"}) {
    EXPECT_TRUE(codes(euro).contains(code)) << code;
  }
  for (const auto& c : loadCountries()) {
    if (c.currency == "EUR") {
      EXPECT_TRUE(euro.contains(c)) << c.code.toStdString();
    }
  }
}

TEST(CountrySearchTest, PlusAndTwoDigitsFindsEveryPhoneCodeContainingIt) {
  const auto all = loadCountries();
  for (const char* q : {"+35", "+1", "+25", "+44"}) {
    QList<CountryInfo> expected;
    for (const auto& c : all) {
      if (c.phoneCode.contains(QLatin1String(q))) expected << c;
    }
    SCOPED_TRACE(q);
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(searchCountries(q), expected);  // same entries, asset order
  }
  EXPECT_TRUE(codes(searchCountries("+35")).contains("PT"));
  EXPECT_TRUE(codes(searchCountries("+1")).contains("US"));
}

TEST(CountrySearchTest, CapitalsFindTheSameAsLowerCase) {
  struct Case {
    const char* upper;
    const char* lower;
    const char* code;  // one entry the query must find
  };
  const Case cases[] = {
      {"BRASIL", "brasil", "BR"},        {"MOÇAMBIQUE", "moçambique", "MZ"},
      {"ÅLAND", "åland", "AX"},          {"CÔTE D'IVOIRE", "côte d'ivoire", "CI"},
      {"ÍSLAND", "ísland", "IS"},        {"LA RÉUNION", "la réunion", "RE"},
      {"SÃO TOMÉ", "são tomé", "ST"},    {"ΕΛΛΆΔΑ", "ελλάδα", "GR"},
      {"TÜRKIYE", "türkiye", "TR"},      {"MZN", "mzn", "MZ"},
      {"Brazil", "brazil", "BR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    const auto upper = searchCountries(QString::fromUtf8(c.upper));
    EXPECT_EQ(upper, searchCountries(QString::fromUtf8(c.lower)));
    EXPECT_TRUE(codes(upper).contains(c.code));
  }
}

TEST(CountrySearchTest, NoMatchGivesEmptyList) {
  EXPECT_TRUE(searchCountries("zzzz-no-country").isEmpty());
}

TEST(CountryFlagTest, PathsAreOnlyMadeFromTwoLetters) {
  EXPECT_EQ(countryFlagPath("BR"), QStringLiteral(":/assets/countries/flags/br.png"));
  EXPECT_EQ(countryFlagSource("Br"), QStringLiteral("qrc:/assets/countries/flags/br.png"));
  for (const char* code : {"", "B", "BRA", "..", "b/", "1A", "ÉS"}) {
    EXPECT_EQ(countryFlagPath(QString::fromUtf8(code)), QString()) << code;
  }
  EXPECT_EQ(countryFlagSource("QQ"), QString());  // two letters, no image shipped
}

// The shipped list: every entry is complete, codes are unique and each has
// its flag image.
TEST(ShippedCountryListTest, EveryEntryIsCompleteWithItsFlag) {
  const QRegularExpression code("^[A-Z]{2}$"), phone("^\\+[0-9]{1,4}$"), currency("^[A-Z]{3}$");
  QSet<QString> seen;
  for (const CountryInfo& c : loadCountries()) {
    SCOPED_TRACE(c.toString().toStdString());
    EXPECT_TRUE(code.match(c.code).hasMatch());
    EXPECT_FALSE(seen.contains(c.code));
    seen.insert(c.code);
    EXPECT_TRUE(phone.match(c.phoneCode).hasMatch());
    EXPECT_FALSE(c.name.isEmpty());
    EXPECT_FALSE(c.nativeName.isEmpty());
    EXPECT_FALSE(c.flagEmoji.isEmpty());
    if (!c.currency.isEmpty()) {
      EXPECT_TRUE(currency.match(c.currency).hasMatch());
      EXPECT_FALSE(c.currencySymbol.isEmpty());
    }
    const QImage flag(countryFlagPath(c.code));
    EXPECT_FALSE(flag.isNull());
    EXPECT_EQ(flag.size(), QSize(64, 48));
  }
  // The setup wizard's built-in default must agree with the list's entry.
  const auto all = loadCountries();
  const auto mz = std::find_if(all.begin(), all.end(), [](const auto& c) { return c.code == "MZ"; });
  ASSERT_NE(mz, all.end());
  EXPECT_EQ(*mz, CountryInfo::fromJson(mozambique()));
}

}  // namespace
}  // namespace sorvanta
