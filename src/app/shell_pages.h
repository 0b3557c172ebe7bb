// The main layout's page table, made of the pages the features declare,
// and what the root gathers from every feature: their controllers in
// registration order, the settings tabs by order, the named dialogs.
//
// Pages are listed by their index: the sidebar shows them in that order
// and ShellController.navigateTo takes the index. A page with no QML page
// shows "coming soon"; an index no feature declares shows the dashboard
// (page 0). tableProblems() names every page, tab or dialog the shell
// cannot place; the application refuses to start with any (qFatal).
#ifndef SORVANTA_APP_SHELL_PAGES_H_
#define SORVANTA_APP_SHELL_PAGES_H_

#include <QString>
#include <QUrl>

#include <string>
#include <vector>

#include "app/core/feature.h"
#include "data/store_records.h"

namespace sorvanta {

struct ShellTable {
  std::vector<PageDescriptor> pages;           // by index
  std::vector<ControllerFactory> controllers;  // in registration order
  std::vector<SettingsTabDescriptor> settingsTabs;  // by order
  std::vector<DialogDescriptor> dialogs;
};

// The settings tabs of `features`, by order (features' own order among
// equal orders).
std::vector<SettingsTabDescriptor> gatherSettingsTabs(const std::vector<Feature>& features);

// The permission groups of `features`.
PermissionVocabulary gatherPermissions(const std::vector<Feature>& features);

// The boxes of `shellBoxes` then of `features`, each once, in that order.
std::vector<std::string> gatherBoxes(const std::vector<std::string>& shellBoxes,
                                     const std::vector<Feature>& features);

// What keeps the shell from placing the features: two features of one
// name, a page with a negative index, an index two pages declare, a page
// without a label or an icon, a page that follows boxes without a reload,
// two dialogs of one name, a box without a name, and what makes the
// permission vocabulary unusable. Empty when the features fit.
std::vector<QString> tableProblems(const std::vector<Feature>& features);

// The table of `features` (tableProblems() empty).
ShellTable buildShellTable(const std::vector<Feature>& features);

// The page the table declares under `index`, or nullptr.
const PageDescriptor* findPage(const ShellTable& table, int index);

// The QML page shown for an index: the table's page, the "coming soon"
// page where the page is not built yet, and for an index no page declares
// the dashboard's.
QUrl pageForIndex(const ShellTable& table, int index);
QUrl comingSoonPage();

// The dialog published under `name`, or nullptr.
const DialogDescriptor* findDialog(const ShellTable& table, const QString& name);

// Whether the sidebar shows page `index` to `user`: a page without keys to
// every role but cashier, any other page to a holder of one of its keys.
bool pageVisibleTo(const ShellTable& table, int index, const User& user);

// The indexes of the entries the sidebar shows to `user`, in page order.
std::vector<int> buildNavEntries(const ShellTable& table, const User& user);

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_PAGES_H_
