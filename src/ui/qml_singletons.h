// The C++ objects that QML reads, registered as singletons of the module
// "Sorvanta.Core" (import Sorvanta.Core): AppSettings, AppTheme, Session,
// UiFormat, Notifications, ConfirmDialogs, the Snack enums and, when given,
// Router and Controllers. Call before the engine loads any QML.
#ifndef SORVANTA_UI_QML_SINGLETONS_H_
#define SORVANTA_UI_QML_SINGLETONS_H_

class QQmlEngine;

namespace sorvanta {

class AppSettingsController;
class AppTheme;
class ControllerRegistry;
class Router;
class SessionController;
class UiFormat;

struct QmlSingletons {
  AppSettingsController* settings = nullptr;
  AppTheme* theme = nullptr;
  SessionController* session = nullptr;
  UiFormat* format = nullptr;
  Router* router = nullptr;                // optional
  ControllerRegistry* controllers = nullptr;  // optional
};

// Registers the types once per process; `engine` gets the image provider
// "round" and the resource import path of the static QML modules.
void registerQmlSingletons(const QmlSingletons& objects);
void prepareEngine(QQmlEngine& engine);

}  // namespace sorvanta

#endif  // SORVANTA_UI_QML_SINGLETONS_H_
