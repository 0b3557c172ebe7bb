// Translation lookups in the interface language of this PC, for C++ code
// (controllers, notifications). QML texts go through AppTranslator.
#ifndef SORVANTA_APP_CORE_UI_TEXT_H_
#define SORVANTA_APP_CORE_UI_TEXT_H_

#include <QHash>
#include <QString>
#include <QTranslator>

namespace sorvanta {

// The language code of the interface: AppSettingsController's locale, or
// "pt" while none is registered.
QString interfaceLanguage();

// translate() / translateWith() in interfaceLanguage().
QString uiText(const QString& key);
QString uiTextWith(const QString& key, const QHash<QString, QString>& params);

// First character upper-cased, the rest lower-cased; a text that is empty
// or only white space stays as it is ("CAIXA" -> "Caixa").
QString capitalizeFirst(const QString& text);

// Lets QML's qsTr("pos.cart_empty") show the key's text in the interface
// language. A key that no map holds is left to Qt, which shows the key
// itself. Call QQmlEngine::retranslate() after the language changes.
class AppTranslator : public QTranslator {
  Q_OBJECT

 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText,
                    const char* disambiguation = nullptr, int n = -1) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_UI_TEXT_H_
