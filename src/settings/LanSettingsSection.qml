pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The Network tab: this PC's LAN role, the server's port or the live link
// to the server, and the way to the LAN setup page. It changes nothing
// itself.
Flickable {
    id: root
    objectName: "lanSettingsSection"
    clip: true
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    // Read once, when the tab is built; the status follows the link.
    LanStatusSection { id: lan }

    // Icon and colour of each link status: connected, reconnecting,
    // disconnected.
    readonly property list<string> statusGlyphs: ["\ue86c", "\ue627", "\ue000"]
    readonly property list<color> statusColors: [AppTheme.success, AppTheme.warning, AppTheme.error]

    ColumnLayout {
        id: column
        x: 24
        y: 24
        width: root.width - 48

        SettingsSectionCard {
            title: qsTr("lan.network_settings")
            iconGlyph: Icons.lan

            RowLayout {
                spacing: 12
                Label {
                    text: qsTr("lan.current_mode")
                    font.pixelSize: AppTheme.bodyLargeSize
                }
                Rectangle {
                    implicitWidth: modeLabel.implicitWidth + 24
                    implicitHeight: modeLabel.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                    Label {
                        id: modeLabel
                        objectName: "lanModeText"
                        anchors.centerIn: parent
                        text: qsTr(lan.modeKey)
                        color: AppTheme.accentInk
                        font.weight: Font.DemiBold
                    }
                }
            }

            Label {
                objectName: "lanServerRunning"
                visible: lan.serverRunningText !== ""
                text: lan.serverRunningText
                color: AppTheme.grey
            }

            RowLayout {
                objectName: "lanStatusRow"
                visible: lan.showsStatus
                spacing: 8
                Icon {
                    glyph: root.statusGlyphs[lan.status]
                    size: 20
                    color: root.statusColors[lan.status]
                }
                Label {
                    objectName: "lanStatusText"
                    text: qsTr(lan.statusTextKey)
                    color: root.statusColors[lan.status]
                    font.weight: Font.DemiBold
                }
                Label {
                    objectName: "lanServerAddress"
                    visible: text !== ""
                    text: lan.serverAddress
                    color: AppTheme.grey
                }
            }

            ActionButton {
                objectName: "lanReconfigureButton"
                Layout.fillWidth: false
                Layout.preferredWidth: Math.max(200, implicitContentWidth + 48)
                label: qsTr("lan.reconfigure")
                iconGlyph: Icons.settingsEthernet
                outlined: true
                pressAction: () => lan.reconfigure()
            }
        }
    }
}
