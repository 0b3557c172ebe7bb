// The main layout's page table and the feature controllers it registers.
//
// Pages 0 to 10: dashboard, point of sale, products, categories, customers,
// sales history, inventory, staff, shifts, reports, settings. Each entry
// names its sidebar label, icon, the permission key(s) that show it, its
// QML page and the reload its controller runs when the page is shown. A
// page whose feature has not landed yet has no QML page (the layout shows
// the "coming soon" page) and no reload. The feature controllers are listed
// in registration order; one whose feature has not landed has no factory.
#ifndef SORVANTA_APP_SHELL_PAGES_H_
#define SORVANTA_APP_SHELL_PAGES_H_

#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <vector>

#include "data/store_records.h"

namespace sorvanta {

class ControllerRegistry;

struct ShellPage {
  QString labelKey;                // "nav.dashboard" ...
  QString icon;                    // glyph of the icon font
  std::vector<std::string> keys;   // any one shows the entry; none: by role
  QUrl page;                       // empty: not built yet
  // Starts (does not await) the reload of the page's controller; empty
  // when the page has none yet. Page 0 is reloaded by the shell itself.
  std::function<void(ControllerRegistry&)> refresh;
};

struct FeatureController {
  const char* name;                                     // "PosController" ...
  std::function<void(ControllerRegistry&)> registerIn;  // empty: not built yet
};

struct ShellTable {
  std::vector<ShellPage> pages;                 // 11, by index
  std::vector<FeatureController> controllers;   // 15, in registration order
};

constexpr int kPageCount = 11;
constexpr int kDashboardPage = 0;
constexpr int kPosPage = 1;
constexpr int kStaffPage = 7;

// The application's table.
const ShellTable& shellTable();

// The QML page shown for an index: the table's page, the dashboard's for an
// index outside 0..10, and the "coming soon" page where the page is not
// built yet.
QUrl pageForIndex(const ShellTable& table, int index);
QUrl comingSoonPage();

// Whether the sidebar shows page `index` to `user`: the dashboard to every
// role but cashier, any other page to a holder of one of its keys.
bool pageVisibleTo(const ShellTable& table, int index, const User& user);

// The indexes of the entries the sidebar shows to `user`, in page order.
std::vector<int> buildNavEntries(const ShellTable& table, const User& user);

}  // namespace sorvanta

#endif  // SORVANTA_APP_SHELL_PAGES_H_
