#ifndef SORVANTA_I18N_APP_TRANSLATIONS_H_
#define SORVANTA_I18N_APP_TRANSLATIONS_H_

#include <QString>
#include <QStringList>

#include "i18n/translation_map.h"

namespace sorvanta {

// The two translation maps built into the program, Portuguese (Brazil) and
// English (US), registered under the bare language codes "en" and "pt".
// Both hold the same keys in the same order.
//
// Each map is read from the program's resources at its first use and kept
// for the life of the process; the accessors are safe to call from any
// thread.
class AppTranslations {
 public:
  AppTranslations() = delete;

  static const TranslationMap& ptBr();
  static const TranslationMap& enUs();

  // The registered language codes, in registration order: {"en", "pt"}.
  static QStringList languageCodes();

  // The map registered under exactly `code` ("en" or "pt"), or nullptr.
  static const TranslationMap* forLanguage(const QString& code);

  // The language every lookup falls back to.
  static QString fallbackLanguage() { return QStringLiteral("pt"); }
};

}  // namespace sorvanta

#endif  // SORVANTA_I18N_APP_TRANSLATIONS_H_
