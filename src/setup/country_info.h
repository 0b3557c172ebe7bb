// CountryInfo: one entry of the country list that ships with the application
// (assets/countries/countries.json): a country with its dialling code and its
// currency. A plain value; every field is text. It is a gadget so that the
// picker can hand the chosen entry from QML to a controller as it is.
#ifndef SORVANTA_SETUP_COUNTRY_INFO_H_
#define SORVANTA_SETUP_COUNTRY_INFO_H_

#include <QMetaType>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace sorvanta {

// A country list that cannot be read or parsed, or an entry that lacks a
// required text.
class CountryListError : public std::runtime_error {
 public:
  explicit CountryListError(const std::string& message) : std::runtime_error(message) {}
};

class CountryInfo {
  Q_GADGET
  QML_VALUE_TYPE(countryInfo)
  Q_PROPERTY(QString name MEMBER name)
  Q_PROPERTY(QString code MEMBER code)
  Q_PROPERTY(QString phoneCode MEMBER phoneCode)
  Q_PROPERTY(QString flagEmoji MEMBER flagEmoji)
  Q_PROPERTY(QString nativeName MEMBER nativeName)
  Q_PROPERTY(QString currency MEMBER currency)
  Q_PROPERTY(QString currencySymbol MEMBER currencySymbol)

 public:
  QString name;        // in English
  QString code;        // two letters, upper case
  QString phoneCode;   // international dialling prefix with its "+"
  QString flagEmoji;   // carried, not shown: screens show the flag image
  QString nativeName;  // in the country's own language
  QString currency;    // three-letter code, or ""
  QString currencySymbol;  // or ""

  // Reads one object of the list. "name", "code", "phoneCode", "flagEmoji"
  // and "nativeName" must be present and texts; "currency" and
  // "currencySymbol" read as "" when missing or null. Throws CountryListError
  // when object is not an object or a key holds anything else.
  static CountryInfo fromJson(const nlohmann::json& object);

  // "CountryInfo(name: ..., code: ..., phoneCode: ..., flagEmoji: ...,
  // nativeName: ..., currency: ..., currencySymbol: ...)".
  QString toString() const;

  // Precondition: lowerQuery is already in lower case (QString::toLower).
  // True when the name, native name, code, currency or currency symbol, each
  // in lower case, contains lowerQuery, or the phone code, unchanged, does.
  bool matches(const QString& lowerQuery) const;

  bool operator==(const CountryInfo&) const = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_COUNTRY_INFO_H_
