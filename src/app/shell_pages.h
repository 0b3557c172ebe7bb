// The main layout's page table, built from the features' descriptors over
// the pages whose feature has not landed yet.
//
// Index 0 is the dashboard, which the shell controller reloads itself. A
// page with no QML page shows "coming soon". The feature controllers are
// registered in the order of the features, each feature's in its own order.
// The settings page's tabs are those of every feature, by their order; the
// dialogs that pages open by name are those of every feature.
#ifndef SORVANTA_APP_SHELL_PAGES_H_
#define SORVANTA_APP_SHELL_PAGES_H_

#include <QUrl>

#include <vector>

#include "app/core/feature.h"
#include "data/store_records.h"

namespace sorvanta {

struct ShellTable {
  std::vector<PageDescriptor> pages;           // kPageCount, by index
  std::vector<ControllerFactory> controllers;  // in registration order
  std::vector<SettingsTabDescriptor> settingsTabs;  // by order
  std::vector<DialogDescriptor> dialogs;            // by name; first one wins
};

constexpr int kPageCount = 11;
constexpr int kDashboardPage = 0;
constexpr int kPosPage = 1;

// The table of `features`: each feature page takes its index's place among
// the sidebar entries of the pages still to come.
ShellTable buildShellTable(const std::vector<Feature>& features);

// The QML page shown for an index: the table's page, the dashboard's for an
// index outside the table, and the "coming soon" page where the page is not
// built yet.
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
