// Qt Quick tests of the shared screen parts: the parts run in a real QML
// engine with the application's singletons, style and fonts, in English.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"
#include "app/core/ui_text.h"
#include "app/core/session_controller.h"
#include "ui/bundled_fonts.h"
#include "app/core/confirm_dialog_service.h"
#include "ui/qml_engine.h"
#include "ui/ui_format.h"

Q_IMPORT_QML_PLUGIN(Sorvanta_CorePlugin)
Q_IMPORT_QML_PLUGIN(Sorvanta_UiPlugin)

namespace sorvanta {

class Setup : public QObject {
  Q_OBJECT

 public slots:
  void applicationAvailable() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    loadBundledFonts();
    // The singletons QML reads are the instances made here.
    settings_ = new AppSettingsController([] { return false; }, this);
    settings_->setLocale(QStringLiteral("en"));
    theme_ = new AppTheme(settings_, this);
    session_ = new SessionController({}, this);
    format_ = new UiFormat(this);
    format_->setLocale(QStringLiteral("en"));
    QCoreApplication::installTranslator(new AppTranslator(this));
  }

  void qmlEngineAvailable(QQmlEngine* engine) {
    prepareEngine(*engine);
  }

 private:
  AppSettingsController* settings_ = nullptr;
  AppTheme* theme_ = nullptr;
  SessionController* session_ = nullptr;
  UiFormat* format_ = nullptr;
};

}  // namespace sorvanta

QUICK_TEST_MAIN_WITH_SETUP(shared_parts, sorvanta::Setup)

#include "quick_test_main.moc"
