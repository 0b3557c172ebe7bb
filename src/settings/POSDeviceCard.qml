import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// One terminal: the terminal icon (blue when active, grey when not) and
// its name, the menu (edit, activate or deactivate, delete) and the badge
// "common.active" or "common.inactive".
ListCard {
    id: root
    required property int index
    required property string name
    required property bool isActive
    property POSDevicesController controller

    objectName: "posDeviceCard_" + index
    title: root.name
    iconGlyph: "\uf17e"
    iconColor: isActive ? AppTheme.primary : AppTheme.grey

    menu: Menu {
        CardMenuItem {
            objectName: "menuEdit"
            text: qsTr("common.edit")
            iconGlyph: "\ue3c9"
            onTriggered: root.controller.openEdit(root.index)
        }
        CardMenuItem {
            objectName: "menuToggle"
            text: root.isActive ? qsTr("common.deactivate") : qsTr("common.activate")
            iconGlyph: root.isActive ? "\ue14b" : "\ue86c"
            onTriggered: root.controller.requestToggleActive(root.index)
        }
        CardMenuItem {
            objectName: "menuDelete"
            text: qsTr("common.delete")
            iconGlyph: "\ue872"
            tint: AppTheme.error
            onTriggered: root.controller.requestDelete(root.index)
        }
    }

    StatusBadge {
        objectName: "statusBadge"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        text: root.isActive ? qsTr("common.active") : qsTr("common.inactive")
        tint: root.isActive ? AppTheme.success : AppTheme.grey
    }
}
