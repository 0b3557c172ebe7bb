import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A card of a list of records (discount presets, payment methods,
// terminals, printers): a rounded panel in the theme's card colour with an
// icon and the title (the entry's name, on a second line when it needs
// one, cut with an ellipsis after that), the menu button at its right when
// the card has a menu, and the card's own content below.
Rectangle {
    id: root
    property string iconGlyph
    property color iconColor: AppTheme.primary
    property string title
    // Shown from the button; null: no button.
    property Menu menu: null
    default property alias content: body.data

    radius: 12
    color: AppTheme.card
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, AppTheme.isDark ? 0.2 : 0.3)

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 6
        anchors.topMargin: 10
        anchors.bottomMargin: 14
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Icon {
                glyph: root.iconGlyph
                size: 24
                color: root.iconColor
            }
            Label {
                objectName: "cardName"
                Layout.fillWidth: true
                text: root.title
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.DemiBold
            }
            ToolButton {
                id: menuButton
                objectName: "cardMenuButton"
                visible: root.menu !== null
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: "\ue5d4"; size: 22; color: AppTheme.grey }
                onClicked: root.menu.popup(menuButton, 0, menuButton.height)
            }
            // Keeps the name's line as high with or without the button.
            Item {
                visible: root.menu === null
                Layout.preferredWidth: 6
                Layout.preferredHeight: 36
            }
        }

        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.rightMargin: 10
        }
    }
}
