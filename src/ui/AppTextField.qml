import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A text field in the shared input style: outlined with corners of 4, grey
// border when enabled, a 2-pixel blue border with the focus, black when
// disabled, grey hint and 16 pixels of inner margin. `filled` asks for the
// dark theme's fill.
TextField {
    id: root
    property bool filled: false

    leftPadding: 16
    rightPadding: 16
    topPadding: 16
    bottomPadding: 16
    color: AppTheme.text
    placeholderTextColor: AppTheme.grey
    selectionColor: AppTheme.primary
    selectedTextColor: "white"
    font.pixelSize: AppTheme.bodyLargeSize

    background: Rectangle {
        implicitWidth: 200
        implicitHeight: 52
        radius: 4
        color: root.filled && AppTheme.isDark ? AppTheme.inputFill : "transparent"
        border.width: root.activeFocus ? 2 : 1
        border.color: !root.enabled ? "black" : (root.activeFocus ? AppTheme.primary : AppTheme.grey)
    }
}
