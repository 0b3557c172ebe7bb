pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Shell
import Sorvanta.Ui

// The main layout's left column: the store, on a client PC the link to the
// server, the entries the signed-in user may open, and the user with the
// logout button. The same colours in both themes.
Rectangle {
    id: root
    objectName: "sidebar"
    property ShellController shell
    readonly property color lineColor: Qt.rgba(1, 1, 1, 15 / 255)

    width: 240
    color: "#0F1A2E"

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Qt.rgba(0, 0, 0, 31 / 255)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        RowLayout {
            Layout.margins: 16
            spacing: 12
            StoreLogoAvatar {
                avatarRadius: 20
                iconSize: 20
                backgroundColor: Qt.rgba(0x0A / 255, 0x5A / 255, 1, 40 / 255)
            }
            Label {
                objectName: "storeName"
                Layout.fillWidth: true
                text: Session.storeName
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "#E2E8F0"
                // A long name takes a second line before it is cut.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: root.lineColor }

        // Decided once, when the layout opens: only a client PC has a link.
        LanStatusIndicator {
            Layout.fillWidth: true
            visible: root.shell !== null && root.shell.showLanStatus
        }

        ListView {
            id: entries
            objectName: "navEntries"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            topMargin: 8
            bottomMargin: 8
            model: root.shell ? root.shell.navEntries : null
            boundsBehavior: Flickable.StopAtBounds
            delegate: NavItem {
                id: entry
                required property int page
                required property string labelKey
                required property string iconText
                objectName: "nav_" + entry.page
                width: entries.width
                glyph: entry.iconText
                label: qsTr(entry.labelKey)
                selected: root.shell && root.shell.pageIndex === entry.page
                onClicked: root.shell.navigateTo(entry.page)
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: root.lineColor }

        RowLayout {
            objectName: "userFooter"
            Layout.margins: 16
            spacing: 10
            Rectangle {
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(0x0A / 255, 0x5A / 255, 1, 40 / 255)
                Label {
                    anchors.centerIn: parent
                    text: root.shell ? root.shell.userInitial : "?"
                    color: "white"
                    font.weight: Font.Bold
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    objectName: "userName"
                    Layout.fillWidth: true
                    text: root.shell ? root.shell.userName : ""
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#E2E8F0"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Label {
                    objectName: "userRole"
                    Layout.fillWidth: true
                    text: root.shell && root.shell.roleName !== ""
                          ? root.shell.capitalize(qsTr("common." + root.shell.roleName)) : ""
                    font.pixelSize: 12
                    color: "#94A3B8"
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                objectName: "logoutButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon {
                    glyph: Icons.logout
                    size: 18
                    color: "#94A3B8"
                }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("auth.logout")
                onClicked: Session.requestLogout()
            }
        }
    }
}
