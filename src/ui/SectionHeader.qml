import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A page section's title bar: the title, an optional live count "(n)", and
// trailing items (children of the header) at the right.
Rectangle {
    id: root
    property string title
    // A number, or undefined for no count.
    property var count: undefined
    default property alias trailing: trailingRow.data

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 24
    color: AppTheme.isDark ? "#1B2A47" : "white"

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 30 / 255)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 0

        Label {
            text: root.title
            font.pixelSize: AppTheme.headlineSmallSize
            font.weight: Font.Bold
            elide: Text.ElideRight
            Layout.maximumWidth: row.width * 0.6
        }
        Label {
            objectName: "count"
            visible: root.count !== undefined && root.count !== null
            Layout.leftMargin: 8
            text: "(" + root.count + ")"
            color: AppTheme.grey
            font.pixelSize: 16
        }
        Item { Layout.fillWidth: true }
        Row {
            id: trailingRow
            spacing: 8
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
