import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A full-width button: filled in the accent blue (or buttonColor), or
// outlined. Without an action it is disabled; while busy it shows the busy
// text with bouncing dots, ignores presses and keeps its enabled look.
AbstractButton {
    id: root
    property string label
    property string iconGlyph: ""
    property var buttonColor: undefined
    property var labelColor: undefined
    property real buttonHeight: 45
    property bool outlined: false
    property bool busy: false
    property string busyText: ""
    // A function run on a press; null disables the button.
    property var pressAction: null

    readonly property color contentColor: outlined ? AppTheme.accentInk : "white"
    readonly property color disabledContent: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g,
                                                      AppTheme.onSurface.b, 0.38)

    enabled: pressAction !== null && pressAction !== undefined
    Layout.fillWidth: true
    implicitWidth: 200
    implicitHeight: buttonHeight
    height: buttonHeight
    focusPolicy: Qt.StrongFocus

    onClicked: {
        if (!busy && pressAction)
            pressAction()
    }

    background: Rectangle {
        radius: root.outlined ? 8 : 4
        color: {
            if (root.outlined)
                return root.buttonColor !== undefined ? root.buttonColor : "transparent"
            if (!root.enabled)
                return Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)
            return root.buttonColor !== undefined ? root.buttonColor : AppTheme.primary
        }
        border.width: root.outlined ? 1.5 : 0
        border.color: root.enabled ? AppTheme.primary : root.disabledContent
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.contentColor
            opacity: root.down && !root.busy ? 0.16 : (root.hovered && !root.busy ? 0.06 : 0)
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        RowLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 16)
            spacing: 8
            visible: !root.busy

            Icon {
                visible: root.iconGlyph !== ""
                glyph: root.iconGlyph
                size: 16
                color: root.enabled ? root.contentColor : root.disabledContent
            }
            Label {
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.DemiBold
                color: !root.enabled ? root.disabledContent
                                     : (root.labelColor !== undefined ? root.labelColor : root.contentColor)
            }
        }

        RowLayout {
            objectName: "busyRow"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 16)
            spacing: 8
            visible: root.busy

            Label {
                objectName: "busyLabel"
                Layout.fillWidth: true
                text: root.busyText !== "" ? root.busyText : qsTr("common.processing")
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.DemiBold
                color: root.contentColor
            }
            LoadingSpinner {
                size: 14
                color: root.contentColor
                visible: root.busy
            }
        }
    }
}
