// SettingsController: the settings page's tabs and which of them is
// selected. The tabs are those the features publish (SettingsTabDescriptor),
// in their order; a descriptor without a page is not listed, nor, when
// this PC is a LAN client as the controller is made, one not offered to a
// LAN client (the backup tab). Selecting a
// tab runs that tab's reload with its controller; showing the page again
// selects the remembered tab once more, so its list is reloaded each time
// the page is shown. One instance while the main layout is shown, so the
// page, made afresh on every visit, comes back on the tab left last.
//
// Single-threaded.
#ifndef SORVANTA_SETTINGS_SETTINGS_CONTROLLER_H_
#define SORVANTA_SETTINGS_SETTINGS_CONTROLLER_H_

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

#include <vector>

#include "app/core/controller.h"
#include "app/core/feature.h"
#include "app/core/row_list_model.h"

namespace sorvanta {

class SettingsController : public sorvanta::Controller {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("registered by the main layout")
  // The tabs in order: rows of page (the tab's QML page, as text; the
  // row's key), labelKey and iconText (a glyph of the icon font).
  Q_PROPERTY(sorvanta::RowListModel* tabs READ tabs CONSTANT)
  // The index of the selected tab among `tabs`; 0 at start.
  Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
  // What the page shows for the selected tab: its QML page and its
  // controller. A property, not an invokable: QML never takes ownership
  // of a controller handed out this way (the registry owns it).
  Q_PROPERTY(QUrl selectedPage READ selectedPage NOTIFY selectedTabChanged)
  Q_PROPERTY(QObject* selectedController READ selectedController NOTIFY selectedTabChanged)

 public:
  // `registry` holds the tabs' controllers (it must outlive this
  // controller); `tabs` in the order the page shows them.
  SettingsController(const ControllerRegistry* registry, std::vector<SettingsTabDescriptor> tabs,
                     QObject* parent = nullptr);

  RowListModel* tabs() const { return tabsModel_; }
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  int selectedTab() const { return selectedTab_; }

  // Remembers `index` as the selected tab and reloads that tab; an index
  // outside the tabs does nothing.
  Q_INVOKABLE void selectTab(int index);
  // Starts the reload of tab `index` with its controller; nothing for an
  // index outside the tabs or a tab without a reload or a controller.
  Q_INVOKABLE void refreshTab(int index);
  // The page's reload when the main layout shows it: selectTab with the
  // remembered tab.
  void refreshSelected() { selectTab(selectedTab_); }

  // What the page hands the tab it shows: its QML page and its controller
  // (null when it has none or it is not registered).
  QUrl tabPage(int index) const;
  QObject* tabController(int index) const;
  QUrl selectedPage() const { return tabPage(selectedTab_); }
  QObject* selectedController() const { return tabController(selectedTab_); }

 signals:
  void selectedTabChanged();

 private:
  const SettingsTabDescriptor* tab(int index) const;

  const ControllerRegistry* registry_;
  std::vector<SettingsTabDescriptor> tabs_;
  RowListModel* tabsModel_;
  int selectedTab_ = 0;
};

}  // namespace sorvanta

#endif  // SORVANTA_SETTINGS_SETTINGS_CONTROLLER_H_
