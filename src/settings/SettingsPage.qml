pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The settings page: its title, a tab bar with the tabs the features
// publish, and the selected tab under it, handed that tab's controller.
// The page is made afresh on every visit; opening, it lists the tabs of
// this PC's LAN mode and shows the tab selected last (the last tab when
// that one is no longer listed). The main layout then reloads its list.
Item {
    id: root
    objectName: "settingsPage"
    required property SettingsController controller
    // On a narrow page (a 1024 px window) the tabs drop their icons and
    // take less room, so that all seven stay in view.
    readonly property bool compact: width < 1000
    // The accent as the selected tab's text and icon, readable on the bar
    // (4.5:1, with room for the rounding of drawn colours) in either theme.
    readonly property color selectedInk: AppTheme.readableInk(AppTheme.primary, AppTheme.card, 4.6)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("settings.title")
        }

        TabBar {
            id: bar
            objectName: "settingsTabBar"
            Layout.fillWidth: true
            // Scrolled sideways, the tabs stay inside the bar, off the
            // sidebar.
            clip: true
            currentIndex: root.controller?.selectedTab ?? 0
            background: Rectangle {
                color: AppTheme.card
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)
                }
            }

            Repeater {
                model: root.controller?.tabs ?? null
                TabButton {
                    id: tabButton
                    required property int index
                    required property string labelKey
                    required property string iconText
                    readonly property bool selected: bar.currentIndex === index
                    objectName: "settingsTab_" + index
                    width: implicitWidth
                    leftPadding: root.compact ? 10 : 20
                    rightPadding: root.compact ? 10 : 20
                    onClicked: root.controller.selectTab(index)
                    contentItem: Row {
                        spacing: 8
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tabButton.iconText !== "" && !root.compact
                            glyph: tabButton.iconText
                            size: 20
                            color: tabButton.selected ? root.selectedInk : AppTheme.grey
                        }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr(tabButton.labelKey)
                            font.pixelSize: root.compact ? AppTheme.bodyMediumSize : AppTheme.bodyLargeSize
                            font.weight: tabButton.selected ? Font.DemiBold : Font.Normal
                            font.capitalization: Font.MixedCase
                            objectName: "tabLabel"
                            color: tabButton.selected ? root.selectedInk : AppTheme.text
                        }
                    }
                }
            }
        }

        Loader {
            id: tab
            objectName: "settingsTabArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // The selected tab, handed its controller.
            function show() {
                const controller = root.controller.selectedController
                tab.source = ""
                tab.setSource(root.controller.selectedPage,
                              controller ? { "controller": controller } : {})
            }
        }
    }

    Connections {
        target: root.controller
        function onSelectedTabChanged() { tab.show() }
    }
    Component.onCompleted: {
        root.controller.openPage()
        tab.show()
    }
}
