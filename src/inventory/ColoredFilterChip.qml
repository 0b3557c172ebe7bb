import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A filter chip in its own colour. Selected: the label bold in the colour
// on a light fill of it, with a border of it; otherwise a normal label
// with a light grey border. A press runs `clicked`, also when selected.
AbstractButton {
    id: root
    property color tone: AppTheme.primary
    property bool selected: false

    implicitWidth: contentItem.implicitWidth + 28
    implicitHeight: 34
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 17
        color: root.selected ? Qt.rgba(root.tone.r, root.tone.g, root.tone.b, AppTheme.isDark ? 0.25 : 0.12)
                             : "transparent"
        border.width: 1
        border.color: root.selected ? root.tone : Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.4)
    }
    contentItem: Label {
        text: root.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.selected ? (AppTheme.isDark ? Qt.lighter(root.tone, 1.35) : root.tone) : AppTheme.text
        font.weight: root.selected ? Font.Bold : Font.Normal
    }
}
