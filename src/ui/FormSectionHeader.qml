import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A form's section label: a small grey icon and title, then a hairline that
// fills the rest of the row.
RowLayout {
    id: root
    property string iconGlyph
    property string title

    spacing: 0

    Icon {
        glyph: root.iconGlyph
        size: 16
        color: AppTheme.grey
    }
    Label {
        Layout.leftMargin: 6
        text: root.title
        color: Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 180 / 255)
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Rectangle {
        Layout.leftMargin: 8
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        height: 1
        color: Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 50 / 255)
    }
}
