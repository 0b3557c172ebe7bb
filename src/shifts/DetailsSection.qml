import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A section of the shift details: the bold title over a bordered card
// whose rows (the children) are separated by small gaps.
ColumnLayout {
    id: root
    property string title
    default property alias rows: body.data

    spacing: 8

    Label {
        text: root.title
        font.pixelSize: AppTheme.titleMediumSize
        font.weight: Font.Bold
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight + 24
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)
        ColumnLayout {
            id: body
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
        }
    }
}
