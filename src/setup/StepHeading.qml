import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The top of a wizard step: an icon, the heading and, when given, a grey
// line of description.
ColumnLayout {
    property string glyph
    property string title
    property string description: ""

    spacing: 8

    Icon {
        Layout.topMargin: 8
        Layout.alignment: Qt.AlignHCenter
        glyph: parent.glyph
        size: 40
        color: AppTheme.accentInk
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: parent.title
        font.pixelSize: AppTheme.titleLargeSize
        font.weight: Font.Bold
    }
    Label {
        Layout.fillWidth: true
        visible: parent.description !== ""
        text: parent.description
        color: AppTheme.grey
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
}
