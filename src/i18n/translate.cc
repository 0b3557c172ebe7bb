#include "i18n/translate.h"

#include "i18n/app_translations.h"

namespace sorvanta {
namespace {

// The text of `key` for the locale made of `lang` and `country` (which may be
// empty), by the two steps of a lookup: the map registered under
// lang_country, then a map whose code before any "_" is `lang`.
const QString* lookup(const QString& key, const QString& lang, const QString& country) {
  if (!country.isEmpty()) {
    if (const TranslationMap* map = AppTranslations::forLanguage(lang + u'_' + country)) {
      if (const QString* text = map->find(key)) return text;
    }
  }
  for (const QString& code : AppTranslations::languageCodes()) {
    if (code.section(u'_', 0, 0) != lang) continue;
    if (const QString* text = AppTranslations::forLanguage(code)->find(key)) return text;
  }
  return nullptr;
}

// A placeholder's name is the run of letters after its "@".
bool isNameChar(QChar c) { return c.isLetter(); }

QString fillPlaceholders(const QString& text, const QHash<QString, QString>& params) {
  if (params.isEmpty() || !text.contains(u'@')) return text;
  QString out;
  out.reserve(text.size());
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    if (text[i] != u'@') {
      out.append(text[i]);
      ++i;
      continue;
    }
    qsizetype end = i + 1;
    while (end < n && isNameChar(text[end])) ++end;
    const auto it = params.constFind(text.mid(i + 1, end - i - 1));
    if (end > i + 1 && it != params.constEnd()) {
      out.append(*it);
    } else {
      out.append(QStringView(text).mid(i, end - i));
    }
    i = end;
  }
  return out;
}

}  // namespace

QString translate(const QString& key, const QString& language) {
  if (language.isEmpty()) return key;
  // "en_US", "en-US" and "en" all name the language "en".
  qsizetype cut = language.indexOf(u'_');
  if (cut < 0) cut = language.indexOf(u'-');
  const QString lang = cut < 0 ? language : language.left(cut);
  const QString country = cut < 0 ? QString() : language.mid(cut + 1);
  if (const QString* text = lookup(key, lang, country)) return *text;
  if (const QString* text = lookup(key, AppTranslations::fallbackLanguage(), QString())) {
    return *text;
  }
  return key;
}

QString translateWith(const QString& key, const QString& language,
                      const QHash<QString, QString>& params) {
  return fillPlaceholders(translate(key, language), params);
}

}  // namespace sorvanta
