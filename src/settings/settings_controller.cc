#include "settings/settings_controller.h"

#include <algorithm>
#include <utility>

namespace sorvanta {

SettingsController::SettingsController(const ControllerRegistry* registry,
                                       std::vector<SettingsTabDescriptor> tabs,
                                       std::function<bool()> isLanClient, QObject* parent)
    : Controller(parent),
      registry_(registry),
      isLanClient_(std::move(isLanClient)),
      tabsModel_(new RowListModel({"page", "labelKey", "iconText"}, this)) {
  std::erase_if(tabs, [](const SettingsTabDescriptor& t) { return t.page.isEmpty(); });
  allTabs_ = std::move(tabs);
  listTabs(isLanClient_ && isLanClient_());
}

void SettingsController::listTabs(bool lanClient) {
  if (listedForClient_ == lanClient) return;
  listedForClient_ = lanClient;
  tabs_.clear();
  QList<RowListModel::Row> rows;
  for (const SettingsTabDescriptor& t : allTabs_) {
    if (lanClient && !t.onLanClient) continue;
    tabs_.push_back(t);
    rows.append(RowListModel::Row{t.page.toString(), t.labelKey, t.icon});
  }
  tabsModel_->replaceRows(std::move(rows));
}

void SettingsController::openPage() {
  listTabs(isLanClient_ && isLanClient_());
  const int clamped = std::clamp(selectedTab_, 0, std::max(0, tabCount() - 1));
  if (clamped != selectedTab_) {
    selectedTab_ = clamped;
    emit selectedTabChanged();
  }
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
