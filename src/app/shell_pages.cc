#include "app/shell_pages.h"

#include <algorithm>

namespace sorvanta {
namespace {

QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

// The sidebar entries of the pages whose feature is still to come; a
// feature's own page replaces the entry of its index.
std::vector<PageDescriptor> upcomingPages() {
  auto entry = [](int index, const char* label, char32_t icon, std::vector<std::string> keys) {
    PageDescriptor page;
    page.index = index;
    page.labelKey = QString::fromLatin1(label);
    page.icon = glyph(icon);
    page.permissionKeys = std::move(keys);
    return page;
  };
  return {
      entry(0, "nav.dashboard", 0xe871, {}),
      entry(1, "nav.pos", 0xf17e, {"sales.create"}),
      entry(2, "nav.products", 0xf1cc, {"items.view"}),
      entry(3, "nav.categories", 0xe574, {"categories.view"}),
      entry(4, "nav.customers", 0xe7fb, {"customers.view"}),
      entry(5, "nav.sales_history", 0xef6e, {"sales.view"}),
      entry(6, "nav.inventory", 0xe1a1, {"inventory.view"}),
      entry(7, "nav.staff", 0xea67, {"staff.view"}),
      entry(8, "nav.shifts", 0xe8b5, {"shifts.open", "shifts.close"}),
      entry(9, "nav.reports", 0xe26b, {"reports.view"}),
      entry(10, "nav.settings", 0xe8b8, {"settings.management"}),
  };
}

}  // namespace

ShellTable buildShellTable(const std::vector<Feature>& features) {
  ShellTable table;
  table.pages = upcomingPages();
  for (const Feature& feature : features) {
    for (const ControllerFactory& factory : feature.controllers) table.controllers.push_back(factory);
    for (const PageDescriptor& page : feature.pages) {
      if (page.index >= 0 && page.index < kPageCount) table.pages[size_t(page.index)] = page;
    }
    table.settingsTabs.insert(table.settingsTabs.end(), feature.settingsTabs.begin(),
                              feature.settingsTabs.end());
    table.dialogs.insert(table.dialogs.end(), feature.dialogs.begin(), feature.dialogs.end());
  }
  std::stable_sort(table.settingsTabs.begin(), table.settingsTabs.end(),
                   [](const SettingsTabDescriptor& a, const SettingsTabDescriptor& b) {
                     return a.order < b.order;
                   });
  return table;
}

QUrl comingSoonPage() { return QUrl(QStringLiteral("qrc:/Sorvanta/Shell/ComingSoonPage.qml")); }

QUrl pageForIndex(const ShellTable& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.pages.size())) index = kDashboardPage;
  const QUrl& page = table.pages[static_cast<size_t>(index)].page;
  return page.isEmpty() ? comingSoonPage() : page;
}

const DialogDescriptor* findDialog(const ShellTable& table, const QString& name) {
  for (const DialogDescriptor& dialog : table.dialogs) {
    if (dialog.name == name) return &dialog;
  }
  return nullptr;
}

bool pageVisibleTo(const ShellTable& table, int index, const User& user) {
  if (index < 0 || index >= static_cast<int>(table.pages.size())) return false;
  const PageDescriptor& page = table.pages[static_cast<size_t>(index)];
  if (page.permissionKeys.empty()) return user.role != UserRole::cashier;
  for (const std::string& key : page.permissionKeys) {
    if (user.hasPermission(key)) return true;
  }
  return false;
}

std::vector<int> buildNavEntries(const ShellTable& table, const User& user) {
  std::vector<int> indexes;
  for (int i = 0; i < static_cast<int>(table.pages.size()); ++i) {
    if (pageVisibleTo(table, i, user)) indexes.push_back(i);
  }
  return indexes;
}

}  // namespace sorvanta
