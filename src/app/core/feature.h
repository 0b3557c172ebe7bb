// What a feature folder publishes so that the composition root can show it:
// one Feature, made by a function of the folder (staffFeature(), ...) from
// the AppContext the root hands it. The root keeps a list of these
// functions and nothing else about the features.
//
// A feature contributes, each optional:
//   - routes: named pages that replace the whole window ("/login");
//   - controllers: registered, in list order after those of the features
//     before it, when the main layout opens; they close with it;
//   - pages: entries of the main layout's page table, each with the
//     sidebar entry that opens it;
//   - settingsTabs: tabs of the settings page;
//   - dialogs: dialogs that pages of other features open by name
//     (SharedDialogs), without importing this feature.
// Dependencies reach a controller through the factory, which captures what
// the AppContext gives; no controller looks them up in a global.
#ifndef SORVANTA_APP_CORE_FEATURE_H_
#define SORVANTA_APP_CORE_FEATURE_H_

#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include "app/core/controller_registry.h"

namespace sorvanta {

class SessionController;
class SharedDialogs;

// The process-wide objects the root makes before any feature.
struct AppContext {
  SessionController* session = nullptr;
  ControllerRegistry* registry = nullptr;
  SharedDialogs* dialogs = nullptr;  // the named dialogs' requests
};

// Registers a new controller in the registry (ControllerRegistry::put) and
// returns the registered instance.
using ControllerFactory = std::function<Controller*(ControllerRegistry&)>;

// A page that replaces every route when moved to. Its QML page declares
// `required property <ControllerType> controller` when `controller` is
// given: the router registers the controller (it belongs to the route)
// and hands it to the page.
struct RouteDescriptor {
  QString name;                 // "/login"
  QUrl page;                    // "qrc:/Sorvanta/Staff/PinLoginPage.qml"
  ControllerFactory controller; // empty: the page has none
};

// One page of the main layout and its sidebar entry.
struct PageDescriptor {
  int index = -1;                          // its place in the page table
  QString labelKey;                        // "nav.staff"
  QString icon;                            // a glyph of the icon font
  // The entry shows to a user who holds any one of these; with none, to
  // every role but cashier.
  std::vector<std::string> permissionKeys;
  QUrl page;                               // empty: "coming soon"
  // The page's controller among those registered (its QML page declares
  // `required property <ControllerType> controller`); empty: none.
  std::function<Controller*(const ControllerRegistry&)> controller;
  // Started (not awaited) when the page is shown, and in LAN client mode
  // for every change event of one of `reloadBoxes`.
  std::function<void(Controller&)> reload;
  std::vector<std::string> reloadBoxes;
};

// One tab of the settings page; the page lists the tabs of every feature by
// `order`.
struct SettingsTabDescriptor {
  int order = 0;
  QString labelKey;  // "printer.title"
  QString icon;      // a glyph of the icon font shown before the label
  QUrl page;         // empty: the tab is not built yet
  // The tab's controller among those registered (its QML tab declares
  // `required property <ControllerType> controller`); empty: none.
  std::function<Controller*(const ControllerRegistry&)> controller;
  // Started (not awaited) when the tab is selected, and when the settings
  // page is shown on it.
  std::function<void(Controller&)> reload;
};

// A dialog that any page opens with SharedDialogs.open(name). Its QML
// component is a Popup (a Dialog) that declares
// `required property <ControllerType> controller` when `controller` is
// given; the main layout builds it, opens it, and destroys it once it has
// closed. While it is open, another request for it shows nothing more.
struct DialogDescriptor {
  QString name;     // "openShift"
  QUrl component;   // "qrc:/Sorvanta/Shifts/OpenShiftDialog.qml"
  // The dialog's controller among those registered; empty: none.
  std::function<Controller*(const ControllerRegistry&)> controller;
};

struct Feature {
  const char* name = "";  // for the logs
  std::vector<RouteDescriptor> routes;
  std::vector<ControllerFactory> controllers;
  std::vector<PageDescriptor> pages;
  std::vector<SettingsTabDescriptor> settingsTabs;
  std::vector<DialogDescriptor> dialogs;
};

// A factory that makes a T with `make` (a callable returning
// std::unique_ptr<T>) and registers it; a T held already stays.
template <class T, class Make>
ControllerFactory controllerFactory(Make make) {
  return [make = std::move(make)](ControllerRegistry& registry) -> Controller* {
    return registry.put<T>(make());
  };
}

// The registered T, as a page's controller.
template <class T>
Controller* findController(const ControllerRegistry& registry) {
  return registry.find<T>();
}

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_FEATURE_H_
