import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// A quick action of the dashboard: a button tinted with `tone`, its icon
// and label in the colour.
AbstractButton {
    id: root
    property string iconGlyph
    property color tone: AppTheme.primary
    // The tone as icon and label, readable on the tinted button.
    readonly property color ink: AppTheme.readableInk(
        tone, Qt.tint(AppTheme.pageBackground, Qt.rgba(tone.r, tone.g, tone.b, 0.2)))

    implicitWidth: row.implicitWidth + 32
    implicitHeight: 44

    background: Rectangle {
        radius: 10
        color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.pressed ? 0.28 : (root.hovered ? 0.2 : 0.12))
        border.width: 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.45)
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: root.iconGlyph
                size: 20
                color: root.ink
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: root.ink
                font.weight: Font.DemiBold
            }
        }
    }
}
