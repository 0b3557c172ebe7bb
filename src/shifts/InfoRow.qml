import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A row of the shift details: an optional grey icon, the label on the
// left, the value on the right in an optional colour, bold when
// highlighted.
RowLayout {
    id: root
    property string iconGlyph: ""
    property string label
    property string value
    // undefined: the text colour.
    property var valueColor: undefined
    property bool highlighted: false

    Layout.fillWidth: true
    spacing: 8

    Icon {
        visible: root.iconGlyph !== ""
        glyph: root.iconGlyph
        size: 18
        color: AppTheme.grey
    }
    Label {
        Layout.fillWidth: true
        text: root.label
        elide: Text.ElideRight
        font.weight: root.highlighted ? Font.DemiBold : Font.Normal
    }
    Label {
        objectName: root.objectName + "Value"
        text: root.value
        color: root.valueColor !== undefined ? root.valueColor : AppTheme.text
        font.weight: root.highlighted ? Font.Bold : Font.DemiBold
        font.pixelSize: root.highlighted ? AppTheme.bodyLargeSize + 1 : AppTheme.bodyMediumSize
    }
}
