#include "i18n/app_translations.h"

#include <QFile>
#include <QtGlobal>

namespace sorvanta {
namespace {

// Reads one built-in map. A map that cannot be read is a broken build; it is
// reported and left empty so that every lookup shows its key rather than the
// application stopping at the counter.
TranslationMap loadBuiltIn(const QString& path) {
  TranslationMap map;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    qCritical("AppTranslations: cannot open %s", qUtf8Printable(path));
    return map;
  }
  QString error;
  if (!TranslationMap::fromJson(file.readAll(), &map, &error)) {
    qCritical("AppTranslations: %s: %s", qUtf8Printable(path), qUtf8Printable(error));
  }
  return map;
}

}  // namespace

const TranslationMap& AppTranslations::ptBr() {
  static const TranslationMap map = loadBuiltIn(QStringLiteral(":/sorvanta/i18n/pt_br.json"));
  return map;
}

const TranslationMap& AppTranslations::enUs() {
  static const TranslationMap map = loadBuiltIn(QStringLiteral(":/sorvanta/i18n/en_us.json"));
  return map;
}

QStringList AppTranslations::languageCodes() {
  return {QStringLiteral("en"), QStringLiteral("pt")};
}

const TranslationMap* AppTranslations::forLanguage(const QString& code) {
  if (code == QLatin1String("en")) return &enUs();
  if (code == QLatin1String("pt")) return &ptBr();
  return nullptr;
}

}  // namespace sorvanta
