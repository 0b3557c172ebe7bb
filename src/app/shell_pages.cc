#include "app/shell_pages.h"

#include <memory>

#include "app/core/controller_registry.h"
#include "staff/staff_controller.h"

namespace sorvanta {
namespace {

QString glyph(char32_t codePoint) { return QString::fromUcs4(&codePoint, 1); }

ShellTable makeTable() {
  ShellTable t;
  t.pages = {
      {"nav.dashboard", glyph(0xe871), {}, {}, {}},
      {"nav.pos", glyph(0xf17e), {"sales.create"}, {}, {}},
      {"nav.products", glyph(0xf1cc), {"items.view"}, {}, {}},
      {"nav.categories", glyph(0xe574), {"categories.view"}, {}, {}},
      {"nav.customers", glyph(0xe7fb), {"customers.view"}, {}, {}},
      {"nav.sales_history", glyph(0xef6e), {"sales.view"}, {}, {}},
      {"nav.inventory", glyph(0xe1a1), {"inventory.view"}, {}, {}},
      {"nav.staff", glyph(0xea67), {"staff.view"},
       QUrl(QStringLiteral("qrc:/Sorvanta/Staff/StaffPage.qml")),
       [](ControllerRegistry& r) {
         if (auto* staff = r.find<StaffController>()) staff->reload();
       }},
      {"nav.shifts", glyph(0xe8b5), {"shifts.open", "shifts.close"}, {}, {}},
      {"nav.reports", glyph(0xe26b), {"reports.view"}, {}, {}},
      {"nav.settings", glyph(0xe8b8), {"settings.management"}, {}, {}},
  };
  t.controllers = {
      {"PosController", {}},
      {"ProductsController", {}},
      {"CategoriesController", {}},
      {"CustomersController", {}},
      {"SalesHistoryController", {}},
      {"InventoryController", {}},
      {"StaffController",
       [](ControllerRegistry& r) { r.put(std::make_unique<StaffController>()); }},
      {"ShiftController", {}},
      {"ReportsController", {}},
      {"SettingsController", {}},
      {"DiscountsController", {}},
      {"PaymentMethodsController", {}},
      {"POSDevicesController", {}},
      {"PrintersController", {}},
      {"BackupController", {}},
  };
  return t;
}

}  // namespace

const ShellTable& shellTable() {
  static const ShellTable table = makeTable();
  return table;
}

QUrl comingSoonPage() { return QUrl(QStringLiteral("qrc:/Sorvanta/Shell/ComingSoonPage.qml")); }

QUrl pageForIndex(const ShellTable& table, int index) {
  if (index < 0 || index >= static_cast<int>(table.pages.size())) index = kDashboardPage;
  const QUrl& page = table.pages[static_cast<size_t>(index)].page;
  return page.isEmpty() ? comingSoonPage() : page;
}

bool pageVisibleTo(const ShellTable& table, int index, const User& user) {
  if (index < 0 || index >= static_cast<int>(table.pages.size())) return false;
  const ShellPage& page = table.pages[static_cast<size_t>(index)];
  if (page.keys.empty()) return user.role != UserRole::cashier;
  for (const std::string& key : page.keys) {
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
