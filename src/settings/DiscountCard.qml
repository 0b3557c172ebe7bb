import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// One discount preset: its type's icon and name, the menu (edit, delete)
// and the value in large type ("13%" for a percentage, money for a fixed
// amount), in blue for a percentage and in orange for a fixed amount.
ListCard {
    id: root
    required property int index
    required property string name
    required property bool isPercentage
    required property string cardValueText
    property DiscountsController controller

    readonly property color accent: isPercentage ? AppTheme.primary : AppTheme.warning

    objectName: "discountCard_" + index
    title: root.name
    iconGlyph: isPercentage ? "\ueb58" : "\ue227"
    iconColor: accent
    color: Qt.tint(AppTheme.card, Qt.rgba(accent.r, accent.g, accent.b, AppTheme.isDark ? 0.10 : 0.06))
    border.color: Qt.rgba(accent.r, accent.g, accent.b, 0.35)

    menu: Menu {
        CardMenuItem {
            objectName: "menuEdit"
            text: qsTr("common.edit")
            iconGlyph: "\ue3c9"
            onTriggered: root.controller.openEdit(root.index)
        }
        CardMenuItem {
            objectName: "menuDelete"
            text: qsTr("common.delete")
            iconGlyph: "\ue872"
            tint: AppTheme.error
            onTriggered: root.controller.requestDelete(root.index)
        }
    }

    Label {
        objectName: "cardValue"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: root.cardValueText
        elide: Text.ElideRight
        color: root.accent
        font.pixelSize: 28
        font.weight: Font.Bold
    }
}
