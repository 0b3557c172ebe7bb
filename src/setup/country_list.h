// The country list asset and its flag images: reading, parsing and searching.
// The asset lives in the application's resources (library
// sorvanta_country_assets) under ":/assets/countries/".
//
// Call from the UI thread only: the asset's text is cached process-wide
// without a lock, as the application runs on one thread.
#ifndef SORVANTA_SETUP_COUNTRY_LIST_H_
#define SORVANTA_SETUP_COUNTRY_LIST_H_

#include <QByteArray>
#include <QList>
#include <QString>

#include "setup/country_info.h"

namespace sorvanta {

// Resource path of the country list.
inline constexpr char kCountryListPath[] = ":/assets/countries/countries.json";

// Parses the text of a country list: a UTF-8 JSON array of objects, each read
// by CountryInfo::fromJson, in the text's order. Throws CountryListError when
// the text is not such an array or any entry fails: no partial list.
QList<CountryInfo> parseCountries(const QByteArray& json);

// The shipped list in the asset's order. The asset's text is read on the
// first successful call and kept for the life of the process; every call
// parses it again. Throws CountryListError when it cannot be read or parsed.
QList<CountryInfo> loadCountries();

// The entries of loadCountries() whose matches() is true for the query in
// lower case, in the asset's order; an empty query gives the whole list.
// Throws as loadCountries() does.
QList<CountryInfo> searchCountries(const QString& query);

// Resource path of a country's flag image, ":/assets/countries/flags/" + the
// code in lower case + ".png"; "" when code is not two ASCII letters.
QString countryFlagPath(const QString& code);

// The flag image as a URL for QML ("qrc:/assets/countries/flags/br.png"), or
// "" when the list ships no image for that code, so that a screen can show a
// placeholder instead.
QString countryFlagSource(const QString& code);

}  // namespace sorvanta

#endif  // SORVANTA_SETUP_COUNTRY_LIST_H_
