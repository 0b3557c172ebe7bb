import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A category filter chip: its label, a dot of the category's colour when it
// has one, filled in the accent colour while selected.
AbstractButton {
    id: root
    property string label
    property bool selected: false
    property color dotColor: "transparent"

    focusPolicy: Qt.NoFocus
    implicitHeight: 34
    implicitWidth: content.implicitWidth + 28

    contentItem: Item {
        RowLayout {
            id: content
            anchors.centerIn: parent
            spacing: 6
            Rectangle {
                visible: root.dotColor.a > 0
                width: 10
                height: 10
                radius: 5
                color: root.dotColor
                border.width: root.selected ? 1 : 0
                border.color: "white"
            }
            Label {
                text: root.label
                color: root.selected ? "white" : AppTheme.text
                font.pixelSize: AppTheme.bodyMediumSize
                font.weight: root.selected ? Font.DemiBold : Font.Normal
            }
        }
    }
    background: Rectangle {
        radius: height / 2
        color: root.selected ? AppTheme.primary
                             : (root.hovered ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                       AppTheme.primary.b, 0.08)
                                             : "transparent")
        border.width: 1
        border.color: root.selected ? AppTheme.primary : Qt.rgba(0.62, 0.62, 0.62, 0.6)
    }
}
