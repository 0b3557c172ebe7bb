#include "app/core/ui_text.h"

#include "app/core/app_settings_controller.h"
#include "i18n/translate.h"

namespace sorvanta {

QString interfaceLanguage() {
  const AppSettingsController* settings = AppSettingsController::instance();
  return settings ? settings->locale() : QStringLiteral("pt");
}

QString uiText(const QString& key) { return translate(key, interfaceLanguage()); }

QString uiTextWith(const QString& key, const QHash<QString, QString>& params) {
  return translateWith(key, interfaceLanguage(), params);
}

QString capitalizeFirst(const QString& text) {
  if (text.trimmed().isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1).toLower();
}

QString AppTranslator::translate(const char* /*context*/, const char* sourceText,
                                 const char* /*disambiguation*/, int /*n*/) const {
  if (!sourceText) return {};
  const QString key = QString::fromUtf8(sourceText);
  const QString text = sorvanta::translate(key, interfaceLanguage());
  return text == key ? QString() : text;
}

}  // namespace sorvanta
