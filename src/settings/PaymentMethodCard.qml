import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// One payment method, a tile of the reorderable grid: its type's icon
// (blue when active, grey when not) and name, the menu (edit, activate or
// deactivate, delete; none for a cash method), the type's label and the
// badge "common.default", "common.active" or "common.inactive". The grid
// sets `index`; the card reads its row of the controller's methods again
// whenever `revision` changes.
ListCard {
    id: root
    property int index: -1
    property int revision: 0
    property PaymentMethodsController controller

    function role(name) {
        root.revision
        return root.controller && root.index >= 0 ? root.controller.methods.value(root.index, name)
                                                  : undefined
    }
    readonly property bool isActive: role("isActive") === true
    readonly property bool isCash: role("isCash") === true
    readonly property int type: role("type") === undefined ? 2 : role("type")
    readonly property string badgeKey: role("badgeKey") || ""

    objectName: "paymentMethodCard_" + index
    title: role("name") || ""
    // PaymentType: 0 cash, 1 card, 2 other.
    iconGlyph: type === 0 ? "\uef63" : (type === 1 ? "\ue870" : "\ue850")
    iconColor: isActive ? AppTheme.primary : AppTheme.grey
    menu: isCash ? null : methodMenu

    Menu {
        id: methodMenu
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

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 10
        Label {
            objectName: "typeLabel"
            Layout.fillWidth: true
            text: qsTr(root.role("typeLabelKey") || "")
            color: AppTheme.grey
            elide: Text.ElideRight
        }
        StatusBadge {
            objectName: "statusBadge"
            text: qsTr(root.badgeKey)
            tint: root.badgeKey === "common.active" ? AppTheme.success : AppTheme.grey
        }
    }
}
