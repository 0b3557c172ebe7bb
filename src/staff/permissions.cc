#include "staff/permissions.h"

#include "app/core/ui_text.h"

namespace sorvanta {

const std::vector<PermissionGroup>& permissionGroups() {
  static const std::vector<PermissionGroup> groups = {
      {"permission.group_items",
       {{"items.view", "permission.item_view"},
        {"items.create", "permission.item_create"},
        {"items.update", "permission.item_update"},
        {"items.delete", "permission.item_delete"},
        {"items.import_export", "permission.item_import_export"}}},
      {"permission.group_categories",
       {{"categories.view", "permission.category_view"},
        {"categories.create", "permission.category_create"},
        {"categories.update", "permission.category_update"},
        {"categories.delete", "permission.category_delete"},
        {"categories.import_export", "permission.category_import_export"}}},
      {"permission.group_sales",
       {{"sales.view", "permission.sale_view"},
        {"sales.create", "permission.sale_create"},
        {"sales.update", "permission.sale_update"},
        {"sales.refund", "permission.sale_refund"},
        {"sales.export", "permission.sale_export"}}},
      {"permission.group_inventory",
       {{"inventory.view", "permission.inventory_view"},
        {"inventory.adjust", "permission.inventory_adjust"}}},
      {"permission.group_customers",
       {{"customers.view", "permission.customer_view"},
        {"customers.create", "permission.customer_create"},
        {"customers.update", "permission.customer_update"},
        {"customers.delete", "permission.customer_delete"},
        {"customers.import_export", "permission.customer_import_export"}}},
      {"permission.group_reports",
       {{"reports.view", "permission.report_view"},
        {"reports.generate", "permission.report_generate"}}},
      {"permission.group_shifts",
       {{"shifts.open", "permission.shift_open"},
        {"shifts.close", "permission.shift_close"},
        {"shifts.cash_in", "permission.shift_cash_in"},
        {"shifts.cash_out", "permission.shift_cash_out"},
        {"shifts.export", "permission.shift_export"}}},
      {"permission.group_staff",
       {{"staff.view", "permission.staff_view"},
        {"staff.create", "permission.staff_create"},
        {"staff.update", "permission.staff_update"},
        {"staff.delete", "permission.staff_delete"}}},
      {"permission.group_settings",
       {{"settings.management", "permission.settings_management"}}},
  };
  return groups;
}

const std::vector<std::string>& allPermissionKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> all;
    for (const PermissionGroup& group : permissionGroups()) {
      for (const PermissionEntry& entry : group.entries) all.push_back(entry.key);
    }
    return all;
  }();
  return keys;
}

std::vector<std::string> defaultPermissionsFor(UserRole role) {
  switch (role) {
    case UserRole::owner:
      return {};
    case UserRole::admin: {
      std::vector<std::string> keys;
      for (const std::string& key : allPermissionKeys()) {
        if (key != "staff.delete") keys.push_back(key);
      }
      return keys;
    }
    case UserRole::manager:
      return {"items.view",        "items.create",         "items.update",
              "items.import_export", "categories.view",    "categories.create",
              "categories.update", "categories.import_export", "sales.view",
              "sales.create",      "sales.update",         "sales.refund",
              "sales.export",      "inventory.view",       "inventory.adjust",
              "customers.view",    "customers.create",     "customers.update",
              "customers.import_export", "reports.view",   "reports.generate",
              "shifts.open",       "shifts.close",         "shifts.cash_in",
              "shifts.cash_out",   "staff.view"};
    case UserRole::cashier:
      return {"items.view",     "sales.view",       "sales.create",
              "sales.refund",   "customers.view",   "customers.create",
              "shifts.open",    "shifts.cash_in",   "shifts.cash_out"};
  }
  return {};
}

QString roleLabelKey(UserRole role) {
  return QStringLiteral("staff.role_") + QString::fromUtf8(enumName(role));
}

QString roleLabel(UserRole role) { return uiText(roleLabelKey(role)); }

QColor roleColor(UserRole role) {
  switch (role) {
    case UserRole::owner:
      return QColor(0x9C, 0x27, 0xB0);
    case UserRole::admin:
      return QColor(0x0A, 0x5A, 0xFF);
    case UserRole::manager:
      return QColor(0xFF, 0x98, 0x00);
    case UserRole::cashier:
      return QColor(0x4C, 0xAF, 0x50);
  }
  return QColor(0x4C, 0xAF, 0x50);
}

QString capitalizedRoleText(UserRole role) {
  return capitalizeFirst(uiText(QStringLiteral("common.") + QString::fromUtf8(enumName(role))));
}

}  // namespace sorvanta
