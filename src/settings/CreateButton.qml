import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// The floating button of a settings list that opens its dialog for a new
// entry: an add icon and the label on the accent blue, with a soft shadow.
// It rises above a notification shown at the bottom of the window, so the
// bar that follows a save never hides it.
AbstractButton {
    id: root
    readonly property bool lifted: Notifications.showing && !Notifications.atTop

    implicitWidth: row.implicitWidth + 40
    implicitHeight: 52
    focusPolicy: Qt.NoFocus
    transform: Translate {
        y: root.lifted ? -96 : 0
        Behavior on y { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: 16
            color: Qt.rgba(0, 0, 0, AppTheme.isDark ? 0.45 : 0.2)
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: AppTheme.primary
            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: "white"
                opacity: root.down ? 0.18 : (root.hovered ? 0.08 : 0)
            }
        }
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: "\ue145"
                size: 22
                color: "white"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                color: "white"
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.DemiBold
            }
        }
    }
}
