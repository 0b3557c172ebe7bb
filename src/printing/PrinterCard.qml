import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Printing

// One configured printer: its connection type's icon and name, the menu
// (edit; set as default unless it is; test print when it has an address;
// delete), then its address in grey, and under it chips of its connection
// type (Bluetooth blue, Ethernet orange, USB purple) and paper size
// (teal), and the red "Default" chip on the default printer.
ListCard {
    id: root
    required property int index
    required property string name
    required property string protocol
    required property string protocolLabel
    required property string paperSizeLabel
    required property string address
    required property bool isDefault
    required property bool canTestPrint
    property PrintersController controller

    readonly property color protocolColor: protocol === "bluetooth" ? "#2196F3"
                                           : (protocol === "ethernet" ? "#FF9800" : "#9C27B0")

    objectName: "printerCard_" + index
    title: root.name
    iconGlyph: protocol === "bluetooth" ? "\ue1a7" : (protocol === "ethernet" ? "\ue8be" : "\ue1e0")
    iconColor: protocolColor

    menu: Menu {
        CardMenuItem {
            objectName: "menuEdit"
            text: qsTr("common.edit")
            iconGlyph: "\ue3c9"
            onTriggered: root.controller.openEdit(root.index)
        }
        CardMenuItem {
            objectName: "menuSetDefault"
            visible: !root.isDefault
            text: qsTr("printer.set_default")
            iconGlyph: "\ue838"
            onTriggered: root.controller.requestSetDefault(root.index)
        }
        CardMenuItem {
            objectName: "menuTestPrint"
            visible: root.canTestPrint
            text: qsTr("printer.test_print")
            iconGlyph: "\ue8ad"
            onTriggered: root.controller.requestTestPrint(root.index)
        }
        CardMenuItem {
            objectName: "menuDelete"
            text: qsTr("common.delete")
            iconGlyph: "\ue872"
            tint: AppTheme.error
            onTriggered: root.controller.requestDelete(root.index)
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 6
        // The address on a line of its own, so the chips leave it whole.
        Label {
            objectName: "addressLabel"
            Layout.fillWidth: true
            visible: root.address !== ""
            text: root.address
            elide: Text.ElideRight
            maximumLineCount: 1
            color: AppTheme.grey
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            StatusBadge {
                objectName: "protocolChip"
                text: qsTr(root.protocolLabel)
                tint: root.protocolColor
            }
            StatusBadge {
                objectName: "paperChip"
                text: qsTr(root.paperSizeLabel)
                tint: "#009688"
            }
            Item {
                Layout.fillWidth: true
            }
            StatusBadge {
                objectName: "defaultChip"
                visible: root.isDefault
                text: qsTr("printer.default_label")
                tint: AppTheme.error
            }
        }
    }
}
