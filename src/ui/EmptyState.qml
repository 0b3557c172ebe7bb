import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A centred notice for an empty list: a large icon over the message.
Item {
    id: root
    property string message
    property string iconGlyph: Icons.inbox

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width
        spacing: 10

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: root.iconGlyph
            size: 100
            color: AppTheme.accentInk
        }
        Label {
            width: parent.width
            text: root.message
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 18
        }
    }
}
