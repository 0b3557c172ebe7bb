import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// One choice of a row of chips: an icon and a label; the chosen chip is
// filled with the accent blue.
AbstractButton {
    id: root
    property string iconGlyph
    property bool chosen: false

    implicitWidth: row.implicitWidth + 28
    implicitHeight: 38
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 19
        color: root.chosen ? AppTheme.primary
                           : (root.hovered ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                     AppTheme.primary.b, 0.08)
                                           : "transparent")
        border.width: 1
        border.color: root.chosen ? AppTheme.primary
                                  : Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.6)
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.iconGlyph !== ""
                glyph: root.iconGlyph
                size: 18
                color: root.chosen ? "white" : AppTheme.grey
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: root.chosen ? "white" : AppTheme.text
                font.weight: Font.DemiBold
            }
        }
    }
}
