#include "setup/country_list.h"

#include <QFile>
#include <nlohmann/json.hpp>
#include <optional>

namespace sorvanta {
namespace {

// The asset's text once it has been read. A failed read is not kept, so a
// later call tries again.
const QByteArray& countryListText() {
  static std::optional<QByteArray> text;
  if (!text) {
    QFile file(QString::fromLatin1(kCountryListPath));
    if (!file.open(QIODevice::ReadOnly)) {
      throw CountryListError("country list: cannot read " + std::string(kCountryListPath) +
                             ": " + file.errorString().toStdString());
    }
    text = file.readAll();
  }
  return *text;
}

bool isAsciiLetter(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

}  // namespace

QList<CountryInfo> parseCountries(const QByteArray& json) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json.begin(), json.end());
  } catch (const nlohmann::json::parse_error& e) {
    throw CountryListError(std::string("country list: ") + e.what());
  }
  if (!doc.is_array()) throw CountryListError("country list: not a JSON array");
  QList<CountryInfo> countries;
  countries.reserve(static_cast<qsizetype>(doc.size()));
  for (const auto& entry : doc) countries.append(CountryInfo::fromJson(entry));
  return countries;
}

QList<CountryInfo> loadCountries() { return parseCountries(countryListText()); }

QList<CountryInfo> searchCountries(const QString& query) {
  QList<CountryInfo> countries = loadCountries();
  if (query.isEmpty()) return countries;
  const QString lower = query.toLower();
  QList<CountryInfo> found;
  for (const CountryInfo& c : countries) {
    if (c.matches(lower)) found.append(c);
  }
  return found;
}

QString countryFlagPath(const QString& code) {
  // Only two letters make a path: a code can never reach another file.
  if (code.size() != 2 || !isAsciiLetter(code[0]) || !isAsciiLetter(code[1])) return QString();
  return QStringLiteral(":/assets/countries/flags/") + code.toLower() + QStringLiteral(".png");
}

QString countryFlagSource(const QString& code) {
  const QString path = countryFlagPath(code);
  if (path.isEmpty() || !QFile::exists(path)) return QString();
  return QStringLiteral("qrc") + path;
}

}  // namespace sorvanta
