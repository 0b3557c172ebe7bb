import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A form field: its label above an outlined one-line text box with a
// leading icon and a hint, an optional control at its end, and the field's
// message in red under it. `edited(text)` reports every change the user
// makes; `text` may be bound to the controller's value.
ColumnLayout {
    id: root

    property string label
    property string hint
    property string iconGlyph: ""
    property color iconColor: AppTheme.grey
    property string error: ""
    // Keeps a line's room for the message under the box even while there
    // is none, so the fields below do not move when one comes or goes.
    property bool reserveErrorRoom: false
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias maximumLength: input.maximumLength
    property alias validator: input.validator
    property alias inputMethodHints: input.inputMethodHints
    property alias readOnly: input.readOnly
    property alias input: input
    // An item shown at the end of the box (a button, a spinner).
    property alias trailing: trailingSlot.data

    signal edited(string text)
    signal accepted()

    spacing: 6

    Label {
        objectName: "fieldLabel"
        text: root.label
        visible: text !== ""
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: input.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 4
        color: "transparent"
        border.width: input.activeFocus ? 2 : 1
        border.color: root.error !== "" ? AppTheme.error
                                        : (input.activeFocus ? AppTheme.primary : AppTheme.grey)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: trailingSlot.children.length > 0 ? 4 : 12
            spacing: 10

            Icon {
                visible: root.iconGlyph !== ""
                glyph: root.iconGlyph
                size: 20
                color: root.iconColor
            }
            TextInput {
                id: input
                objectName: "fieldInput"
                Layout.fillWidth: true
                clip: true
                activeFocusOnTab: true
                color: AppTheme.text
                selectionColor: AppTheme.primary
                selectedTextColor: "white"
                selectByMouse: true
                font.pixelSize: AppTheme.bodyLargeSize
                font.family: AppTheme.fontFamily
                onTextEdited: root.edited(text)
                onAccepted: root.accepted()

                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === "" && !input.inputMethodComposing
                    text: root.hint
                    color: AppTheme.grey
                    font: input.font
                    // A long hint in a narrow box is set smaller, then cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    elide: Text.ElideRight
                }
            }
            Item {
                id: trailingSlot
                visible: children.length > 0
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }

        // A click anywhere in the box puts the cursor in the text.
        TapHandler {
            onTapped: input.forceActiveFocus()
        }
    }

    FontMetrics {
        id: errorLine
        font.pixelSize: AppTheme.bodySmallSize
    }
    Label {
        objectName: "fieldError"
        Layout.fillWidth: true
        Layout.minimumHeight: root.reserveErrorRoom ? errorLine.height : 0
        visible: root.error !== "" || root.reserveErrorRoom
        text: root.error
        color: AppTheme.error
        font.pixelSize: AppTheme.bodySmallSize
        wrapMode: Text.WordWrap
    }
}
