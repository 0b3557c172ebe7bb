import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// An entry of the workbook menus: a coloured icon and the label.
MenuItem {
    id: root
    property string iconGlyph
    property color iconColor: AppTheme.primary

    contentItem: Row {
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.iconGlyph
            size: 20
            color: root.iconColor
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
        }
    }
}
