#ifndef SORVANTA_I18N_TRANSLATE_H_
#define SORVANTA_I18N_TRANSLATE_H_

#include <QHash>
#include <QString>

namespace sorvanta {

// The display text of a translation key in `language`, a locale code such as
// "pt", "en" or "en_US" (the country part, after "_" or "-", may be absent).
//
// The key is looked up in the map registered under language_COUNTRY, then in
// a map whose code before any "_" equals the language, then the same way in
// Portuguese. A key found nowhere, or an empty `language` (no current
// locale), gives the key itself: a missing key is never an error.
QString translate(const QString& key, const QString& language);

// translate() with its placeholders filled: each "@" followed by a name of
// letters that `params` holds is replaced by that name's value.
//
// The text is scanned once from left to right and a placeholder is always the
// whole run of letters after "@", so "@count" does not touch "@countx", and a
// value that itself contains "@name" (a product called "Promo @total", say)
// is copied as it is, never filled in turn. A placeholder without a value
// stays as written; a value without a placeholder changes nothing.
QString translateWith(const QString& key, const QString& language,
                      const QHash<QString, QString>& params);

}  // namespace sorvanta

#endif  // SORVANTA_I18N_TRANSLATE_H_
