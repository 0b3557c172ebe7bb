import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// One line of a settings card: a small file icon, the label in grey and
// the value in semi-bold, both 12 px.
RowLayout {
    id: root
    property string label
    property string value

    spacing: 6
    Icon {
        Layout.alignment: Qt.AlignTop
        glyph: "\ue24d"  // insert drive file
        size: 16
        color: AppTheme.grey
    }
    Label {
        Layout.alignment: Qt.AlignTop
        text: root.label + ":"
        font.pixelSize: 12
        color: AppTheme.grey
    }
    Label {
        Layout.fillWidth: true
        text: root.value
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: AppTheme.text
        wrapMode: Text.WrapAnywhere
    }
}
