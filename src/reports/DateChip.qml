import QtQuick
import QtQuick.Controls
import Sorvanta.Ui

// One end of a custom report range, shown as a small orange chip (icon and
// date); a tap asks for a different day.
AbstractButton {
    id: root
    property string dateText
    readonly property color tone: "#FE9901"

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 38
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 19
        color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, root.hovered ? 0.2 : 0.12)
        border.width: 1
        border.color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.6)
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "\ue916"  // calendar
                size: 18
                color: root.tone
            }
            Label {
                objectName: "dateChipText"
                anchors.verticalCenter: parent.verticalCenter
                text: root.dateText
                color: root.tone
                font.weight: Font.Bold
            }
        }
    }
}
