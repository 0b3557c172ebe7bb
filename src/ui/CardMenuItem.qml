import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// An entry of a card's menu: an icon and a label; a hidden entry takes no
// room in the menu.
MenuItem {
    id: root
    property string iconGlyph
    property color tint: AppTheme.text

    height: visible ? implicitHeight : 0
    contentItem: Row {
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.iconGlyph
            size: 20
            color: root.tint
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: root.tint
        }
    }
}
