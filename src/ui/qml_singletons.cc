#include "ui/qml_singletons.h"

#include <QQmlEngine>

#include "app/core/app_settings_controller.h"
#include "app/core/app_theme.h"
#include "app/core/controller_registry.h"
#include "app/core/router.h"
#include "app/core/session_controller.h"
#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "ui/round_image_provider.h"
#include "ui/ui_format.h"

namespace sorvanta {
namespace {
constexpr const char* kUri = "Sorvanta.Core";
}

void registerQmlSingletons(const QmlSingletons& o) {
  qmlRegisterSingletonInstance(kUri, 1, 0, "AppSettings", o.settings);
  qmlRegisterSingletonInstance(kUri, 1, 0, "AppTheme", o.theme);
  qmlRegisterSingletonInstance(kUri, 1, 0, "Session", o.session);
  qmlRegisterSingletonInstance(kUri, 1, 0, "UiFormat", o.format);
  qmlRegisterSingletonInstance(kUri, 1, 0, "Notifications", &NotificationCenter::instance());
  qmlRegisterSingletonInstance(kUri, 1, 0, "ConfirmDialogs", &ConfirmDialogService::instance());
  qmlRegisterUncreatableMetaObject(Snack::staticMetaObject, kUri, 1, 0, "Snack",
                                   QStringLiteral("Snack holds enums only"));
  if (o.router) qmlRegisterSingletonInstance(kUri, 1, 0, "Router", o.router);
  if (o.controllers) qmlRegisterSingletonInstance(kUri, 1, 0, "Controllers", o.controllers);
}

void prepareEngine(QQmlEngine& engine) {
  engine.addImportPath(QStringLiteral("qrc:/"));
  engine.addImageProvider(QStringLiteral("round"), new RoundImageProvider);
}

}  // namespace sorvanta
