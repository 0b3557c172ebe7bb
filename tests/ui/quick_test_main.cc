// Qt Quick tests of the shared screen parts: the parts run in a real QML
// engine with the application's singletons, style and fonts, in English.
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <QCoroTask>
#include <optional>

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

// Asks a question through showConfirmDialog and keeps the answer as text:
// "true", "false", "none", or "" while the dialog is open.
class ConfirmProbe : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString result READ result NOTIFY resultChanged)

 public:
  QString result() const { return result_; }

  Q_INVOKABLE void ask(const QString& title, const QString& icon) {
    result_.clear();
    emit resultChanged();
    run(title, icon);
  }

 signals:
  void resultChanged();

 private:
  QCoro::Task<void> run(QString title, QString icon) {
    const std::optional<bool> answer =
        co_await showConfirmDialog(title, QStringLiteral("Are you sure?"),
                                   QStringLiteral("Logout"), icon);
    result_ = !answer ? QStringLiteral("none") : (*answer ? QStringLiteral("true")
                                                           : QStringLiteral("false"));
    emit resultChanged();
  }

  QString result_;
};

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
    engine->rootContext()->setContextProperty(QStringLiteral("confirmProbe"), &probe_);
  }

 private:
  AppSettingsController* settings_ = nullptr;
  AppTheme* theme_ = nullptr;
  SessionController* session_ = nullptr;
  UiFormat* format_ = nullptr;
  ConfirmProbe probe_;
};

}  // namespace sorvanta

QUICK_TEST_MAIN_WITH_SETUP(shared_parts, sorvanta::Setup)

#include "quick_test_main.moc"
