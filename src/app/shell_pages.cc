#include "app/shell_pages.h"

#include <algorithm>
#include <map>
#include <set>

namespace sorvanta {

std::vector<SettingsTabDescriptor> gatherSettingsTabs(const std::vector<Feature>& features) {
  std::vector<SettingsTabDescriptor> tabs;
  for (const Feature& feature : features) {
    tabs.insert(tabs.end(), feature.settingsTabs.begin(), feature.settingsTabs.end());
  }
  std::stable_sort(tabs.begin(), tabs.end(),
                   [](const SettingsTabDescriptor& a, const SettingsTabDescriptor& b) {
                     return a.order < b.order;
                   });
  return tabs;
}

PermissionVocabulary gatherPermissions(const std::vector<Feature>& features) {
  std::vector<PermissionGroup> groups;
  for (const Feature& feature : features) {
    groups.insert(groups.end(), feature.permissions.begin(), feature.permissions.end());
  }
  return PermissionVocabulary(std::move(groups));
}

std::vector<std::string> gatherBoxes(const std::vector<std::string>& shellBoxes,
                                     const std::vector<Feature>& features) {
  std::vector<std::string> boxes;
  auto add = [&boxes](const std::string& box) {
    if (std::find(boxes.begin(), boxes.end(), box) == boxes.end()) boxes.push_back(box);
  };
  for (const std::string& box : shellBoxes) add(box);
  for (const Feature& feature : features) {
    for (const std::string& box : feature.boxes) add(box);
  }
  return boxes;
}

std::vector<QString> tableProblems(const std::vector<Feature>& features) {
  std::vector<QString> problems;
  std::set<std::string> names;
  std::map<int, QString> indexes;  // index -> the feature that declared it
  std::set<QString> dialogs;
  for (const Feature& feature : features) {
    const QString name = QString::fromUtf8(feature.name);
    const QString of = QStringLiteral(" (feature \"%1\")").arg(name);
    if (!names.insert(feature.name).second) {
      problems.push_back(QStringLiteral("two features are named \"%1\"").arg(name));
    }
    for (const PageDescriptor& page : feature.pages) {
      const QString what = QStringLiteral("the page %1").arg(page.index) + of;
      if (page.index < 0) problems.push_back(what + QStringLiteral(": a negative index"));
      const auto [held, fresh] = indexes.emplace(page.index, name);
      if (!fresh) {
        problems.push_back(what + QStringLiteral(": the index is taken by the feature \"%1\"")
                                      .arg(held->second));
      }
      if (page.labelKey.isEmpty()) problems.push_back(what + QStringLiteral(": no label"));
      if (page.icon.isEmpty()) problems.push_back(what + QStringLiteral(": no icon"));
      if (!page.reloadBoxes.empty() && (!page.reload || !page.controller)) {
        problems.push_back(what + QStringLiteral(": follows boxes but has no reload"));
      }
    }
    for (const DialogDescriptor& dialog : feature.dialogs) {
      if (!dialogs.insert(dialog.name).second) {
        problems.push_back(QStringLiteral("the dialog \"%1\"").arg(dialog.name) + of +
                           QStringLiteral(": its name is taken"));
      }
    }
    for (const std::string& box : feature.boxes) {
      if (box.empty()) problems.push_back(QStringLiteral("a box without a name") + of);
    }
  }
  for (const std::string& problem : gatherPermissions(features).problems()) {
    problems.push_back(QString::fromStdString(problem));
  }
  return problems;
}

ShellTable buildShellTable(const std::vector<Feature>& features) {
  ShellTable table;
  for (const Feature& feature : features) {
    table.controllers.insert(table.controllers.end(), feature.controllers.begin(),
                             feature.controllers.end());
    table.pages.insert(table.pages.end(), feature.pages.begin(), feature.pages.end());
    table.dialogs.insert(table.dialogs.end(), feature.dialogs.begin(), feature.dialogs.end());
  }
  std::stable_sort(table.pages.begin(), table.pages.end(),
                   [](const PageDescriptor& a, const PageDescriptor& b) {
                     return a.index < b.index;
                   });
  table.settingsTabs = gatherSettingsTabs(features);
  return table;
}

const PageDescriptor* findPage(const ShellTable& table, int index) {
  for (const PageDescriptor& page : table.pages) {
    if (page.index == index) return &page;
  }
  return nullptr;
}

QUrl comingSoonPage() { return QUrl(QStringLiteral("qrc:/Sorvanta/Shell/ComingSoonPage.qml")); }

QUrl pageForIndex(const ShellTable& table, int index) {
  const PageDescriptor* page = findPage(table, index);
  if (!page) page = findPage(table, kDashboardPage);
  return page && !page->page.isEmpty() ? page->page : comingSoonPage();
}

const DialogDescriptor* findDialog(const ShellTable& table, const QString& name) {
  for (const DialogDescriptor& dialog : table.dialogs) {
    if (dialog.name == name) return &dialog;
  }
  return nullptr;
}

bool pageVisibleTo(const ShellTable& table, int index, const User& user) {
  const PageDescriptor* page = findPage(table, index);
  if (!page) return false;
  if (page->permissionKeys.empty()) return user.role != UserRole::cashier;
  for (const std::string& key : page->permissionKeys) {
    if (user.hasPermission(key)) return true;
  }
  return false;
}

std::vector<int> buildNavEntries(const ShellTable& table, const User& user) {
  std::vector<int> indexes;
  for (const PageDescriptor& page : table.pages) {
    if (pageVisibleTo(table, page.index, user)) indexes.push_back(page.index);
  }
  return indexes;
}

}  // namespace sorvanta
