import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// One line of a settings card: a small file icon, the label in grey and
// the value in semi-bold, both 12 px. When the line is short of room the
// label gives way (elided), never the value.
RowLayout {
    id: root
    property string label
    property string value

    spacing: 6
    Icon {
        id: icon
        glyph: "\ue24d"  // insert drive file
        size: 16
        color: AppTheme.grey
    }
    Label {
        Layout.maximumWidth: Math.max(0, root.width - icon.width - valueText.implicitWidth
                                      - 2 * root.spacing)
        text: root.label + ":"
        font.pixelSize: 12
        color: AppTheme.grey
        elide: Text.ElideRight
    }
    Label {
        id: valueText
        text: root.value
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: AppTheme.text
    }
    Item {
        Layout.fillWidth: true
    }
}
