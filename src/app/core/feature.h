// What a feature folder publishes so that the composition root can show it:
// one Feature, made by the folder's function `<folder>Feature(const
// AppContext&)` declared in "<folder>/<folder>_feature.h". The build lists
// every folder that declares a feature (sorvanta_add_feature) and the root
// calls each function; the root knows nothing else about the features.
//
// A feature contributes, each optional:
//   - order: where its controllers are registered among the features'
//     (lower first; equal orders by name);
//   - routes: named pages that replace the whole window ("/login");
//   - controllers: registered, in list order, when the main layout opens;
//     they close with it;
//   - pages: entries of the main layout's page table, each with the
//     sidebar entry that opens it, placed by their index;
//   - settingsTabs: tabs of the settings page;
//   - dialogs: dialogs that pages of other features open by name
//     (SharedDialogs), without importing this feature;
//   - boxes: the boxes it reads or writes: the data layer opens, and the
//     LAN server serves, the boxes of every feature;
//   - permissions: its groups of permission keys, which the staff dialog
//     offers and the roles' default lists are made of.
// Dependencies reach a controller through the factory, which captures what
// the AppContext gives; no controller looks them up in a global. What a
// feature takes from another is a service the root provides
// (FeatureServices, wired in src/app/feature_links.cc).
#ifndef SORVANTA_APP_CORE_FEATURE_H_
#define SORVANTA_APP_CORE_FEATURE_H_

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/controller_registry.h"
#include "app/core/feature_services.h"
#include "app/core/permission_vocabulary.h"

namespace sorvanta {

class SessionController;
class SharedDialogs;
struct FeatureTables;

// The process-wide objects the root makes before any feature.
struct AppContext {
  SessionController* session = nullptr;
  ControllerRegistry* registry = nullptr;
  SharedDialogs* dialogs = nullptr;  // the named dialogs' requests
  // What features take from each other (never null in the application).
  const FeatureServices* services = nullptr;
  // What the root gathers from every feature, filled once all features are
  // made: read it in a controller factory, never while making the Feature.
  std::shared_ptr<const FeatureTables> tables;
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

// One page of the main layout and its sidebar entry. The sidebar lists the
// pages by index; ShellController.navigateTo takes the index. Indexes are
// unique among all features' pages and not negative.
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

// A page whose QML page is still to come: its sidebar entry opens "coming
// soon".
inline PageDescriptor upcomingPage(int index, const char* labelKey, char16_t icon,
                                   std::vector<std::string> permissionKeys) {
  PageDescriptor page;
  page.index = index;
  page.labelKey = QString::fromLatin1(labelKey);
  page.icon = QString(QChar(icon));
  page.permissionKeys = std::move(permissionKeys);
  return page;
}

// The page numbers that the shell itself relies on: the first page of
// every role but cashier (and the page of an index no feature declares),
// and the cashier's first page.
constexpr int kDashboardPage = 0;
constexpr int kPosPage = 1;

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
  // Whether the tab is listed when this PC is a LAN client (the mode in
  // force when the main layout opens).
  bool offeredToLanClient = true;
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
  const char* name = "";  // its folder's name
  int order = 0;
  std::vector<RouteDescriptor> routes;
  std::vector<ControllerFactory> controllers;
  std::vector<PageDescriptor> pages;
  std::vector<SettingsTabDescriptor> settingsTabs;
  std::vector<DialogDescriptor> dialogs;
  std::vector<std::string> boxes;
  std::vector<PermissionGroup> permissions;
};

// What the root gathers from every feature once all are made.
struct FeatureTables {
  std::vector<SettingsTabDescriptor> settingsTabs;  // by order
  PermissionVocabulary permissions;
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
