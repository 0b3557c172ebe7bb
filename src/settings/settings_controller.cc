#include "settings/settings_controller.h"

#include <utility>

#include "lan/lan_service.h"

namespace sorvanta {

SettingsController::SettingsController(const ControllerRegistry* registry,
                                       std::vector<SettingsTabDescriptor> tabs, QObject* parent)
    : Controller(parent),
      registry_(registry),
      tabsModel_(new RowListModel({"page", "labelKey", "iconText"}, this)) {
  const bool lanClient = LanService::mode() == LanMode::client;
  std::erase_if(tabs, [lanClient](const SettingsTabDescriptor& t) {
    return t.page.isEmpty() || (lanClient && !t.offeredToLanClient);
  });
  tabs_ = std::move(tabs);
  QList<RowListModel::Row> rows;
  for (const SettingsTabDescriptor& t : tabs_) {
    rows.append(RowListModel::Row{t.page.toString(), t.labelKey, t.icon});
  }
  tabsModel_->replaceRows(std::move(rows));
}

const SettingsTabDescriptor* SettingsController::tab(int index) const {
  if (index < 0 || index >= tabCount()) return nullptr;
  return &tabs_[static_cast<size_t>(index)];
}

void SettingsController::selectTab(int index) {
  if (!tab(index)) return;
  if (index != selectedTab_) {
    selectedTab_ = index;
    emit selectedTabChanged();
  }
  refreshTab(index);
}

void SettingsController::refreshTab(int index) {
  const SettingsTabDescriptor* t = tab(index);
  if (!t || !t->reload || !t->controller || !registry_) return;
  if (Controller* controller = t->controller(*registry_)) t->reload(*controller);
}

QUrl SettingsController::tabPage(int index) const {
  const SettingsTabDescriptor* t = tab(index);
  return t ? t->page : QUrl();
}

QObject* SettingsController::tabController(int index) const {
  const SettingsTabDescriptor* t = tab(index);
  return t && t->controller && registry_ ? t->controller(*registry_) : nullptr;
}

}  // namespace sorvanta
