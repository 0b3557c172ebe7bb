pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The servers a scan found, to pick one from. `picked(host)` gives the
// chosen address, or "" when cancelled or closed by a tap outside.
Dialog {
    id: root
    objectName: "scanPickDialog"

    property var hosts: []
    property string choice: ""
    signal picked(string host)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    // Takes the keyboard, so Escape cancels.
    focus: true
    // The same dark veil in both themes.
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: qsTr("lan.scan_pick_title")
    onAboutToShow: choice = ""
    onClosed: picked(choice)

    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    contentWidth: 280
    contentHeight: Math.min(hostList.contentHeight, 320)

    contentItem: ListView {
        id: hostList
        interactive: contentHeight > height
        clip: true
        model: root.hosts
        delegate: ItemDelegate {
            id: host
            required property string modelData
            required property int index
            objectName: "scanHost_" + index
            width: ListView.view.width
            height: 40
            contentItem: RowLayout {
                spacing: 12
                Icon { glyph: Icons.dns; size: 18; color: AppTheme.accentInk }
                Label { Layout.fillWidth: true; text: host.modelData }
            }
            onClicked: {
                root.choice = modelData
                root.close()
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "scanPickCancel"
            flat: true
            text: qsTr("common.cancel")
            font.capitalization: Font.MixedCase
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        onRejected: root.close()
    }
}
