import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Catalog

// One category of the categories page: its colour as a tinted square with
// the category icon, its name (on two lines when it needs them), and the
// edit and delete buttons the user's keys allow, one above the other. The
// reorder grid sets `index`.
Rectangle {
    id: card
    property int index: -1
    property CategoriesController controller
    // Re-read whenever the list changes (count's signal).
    readonly property string name: controller && controller.count >= 0
                                    ? String(controller.cards.value(index, "name") ?? "") : ""
    readonly property color tone: controller && controller.count >= 0
                                  ? (controller.cards.value(index, "color") ?? AppTheme.primary)
                                  : AppTheme.primary

    objectName: "categoryCard_" + index
    radius: 12
    color: AppTheme.isDark ? "#1B2A47" : "white"
    border.width: 1
    border.color: Qt.rgba(0.62, 0.62, 0.62, 0.25)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        spacing: 4

        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 8
            color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.15)
            Icon {
                anchors.centerIn: parent
                glyph: Icons.category
                size: 22
                // The category's colour, standing out from its tinted square
                // as a graphic must (3:1).
                color: AppTheme.readableInk(card.tone, Qt.tint(card.color, parent.color), 3)
            }
        }
        Label {
            objectName: "categoryName"
            Layout.fillWidth: true
            Layout.leftMargin: 6
            text: card.name
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: AppTheme.bodyLargeSize
            font.weight: Font.DemiBold
        }
        // Edit over delete, so the name keeps the width of the card.
        ColumnLayout {
            spacing: 0
            ToolButton {
                objectName: "editCategoryButton"
                visible: card.controller && card.controller.allowed("categories.update")
                focusPolicy: Qt.NoFocus
                implicitWidth: 34
                implicitHeight: 34
                padding: 4
                contentItem: Icon { glyph: "\ue3c9"; size: 20; color: AppTheme.accentInk }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.edit")
                onClicked: card.controller.openEdit(card.index)
            }
            ToolButton {
                objectName: "deleteCategoryButton"
                visible: card.controller && card.controller.allowed("categories.delete")
                focusPolicy: Qt.NoFocus
                implicitWidth: 34
                implicitHeight: 34
                padding: 4
                contentItem: Icon { glyph: "\ue872"; size: 20; color: AppTheme.error }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.delete")
                onClicked: card.controller.requestDelete(card.index)
            }
        }
    }
}
