import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// The compact "more options" button of the workbook menus: the icon in a
// thin outline of the primary colour, with its tooltip.
AbstractButton {
    id: root
    // The menu the button opens is on screen: no tooltip over it.
    property bool menuOpen: false
    implicitWidth: 40
    implicitHeight: 40
    focusPolicy: Qt.NoFocus
    hoverEnabled: true

    ToolTip.visible: hovered && visible && !menuOpen
    ToolTip.delay: 500
    ToolTip.text: qsTr("common.more_options")

    background: Rectangle {
        radius: 8
        color: root.down || root.hovered
               ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
               : "transparent"
        border.width: 1
        border.color: AppTheme.primary
    }
    contentItem: Icon {
        glyph: "\ue5d4"  // more_vert
        size: 22
        color: AppTheme.accentInk
    }
}
