import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The LAN client's link to its server: a coloured dot and its state.
Item {
    id: root
    objectName: "lanStatus"
    readonly property var dotColors: ["#69F0AE", "#FF9800", "#FF5252"]

    implicitHeight: row.implicitHeight + 12

    Row {
        id: row
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Rectangle {
            width: 8
            height: 8
            radius: 4
            color: root.dotColors[LanLink.status]
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            objectName: "lanStatusText"
            text: qsTr(LanLink.statusTextKey)
            font.pixelSize: 12
            color: "#94A3B8"
        }
    }
}
