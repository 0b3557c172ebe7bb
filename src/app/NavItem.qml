import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// One entry of the sidebar: icon and label, highlighted when selected.
ItemDelegate {
    id: root
    property string glyph
    property string label
    property bool selected: false
    // The sidebar is navy in both themes: the selected entry takes the
    // accent as the dark theme draws text (AppTheme.accentInk there), which
    // reads on the navy where the primary blue does not.
    readonly property color tint: selected ? "#6C9CFF" : "#94A3B8"

    leftInset: 8
    rightInset: 8
    topInset: 2
    bottomInset: 2
    leftPadding: 8 + 16
    rightPadding: 8 + 16
    topPadding: 2 + 12
    bottomPadding: 2 + 12
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 10
        color: root.selected ? Qt.rgba(0x0A / 255, 0x5A / 255, 1, 25 / 255) : "transparent"
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "white"
            opacity: root.down ? 10 / 255 : (root.hovered ? 8 / 255 : 0)
        }
    }

    contentItem: Row {
        spacing: 12
        Icon {
            glyph: root.glyph
            size: 20
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            text: root.label
            font.pixelSize: 14
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            color: root.tint
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
