import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A one-line search box 40 high with a search icon, a hint, and a clear
// button while it holds text. `edited` reports every change the user makes
// (clearing included, with the empty text); `submitted` reports Enter.
Rectangle {
    id: root
    property alias text: input.text
    property alias hint: placeholder.text
    property var borderColor: undefined
    readonly property alias input: input

    signal edited(string text)
    signal submitted(string text)

    // Empties the box, cursor at 0, nothing selected, and reports the change.
    function clear() {
        input.text = ""
        input.cursorPosition = 0
        input.deselect()
        edited("")
    }

    implicitWidth: 280
    implicitHeight: 40
    height: 40
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: borderColor !== undefined ? borderColor
                                            : Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 80 / 255)

    Icon {
        id: searchIcon
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.search
        size: 16
        color: AppTheme.grey
    }

    TextInput {
        id: input
        objectName: "searchInput"
        anchors.left: searchIcon.right
        anchors.leftMargin: 8
        anchors.right: clearButton.visible ? clearButton.left : parent.right
        anchors.rightMargin: clearButton.visible ? 4 : 12
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        color: AppTheme.text
        selectionColor: AppTheme.primary
        selectedTextColor: "white"
        font.pixelSize: AppTheme.bodyMediumSize
        font.family: AppTheme.fontFamily
        selectByMouse: true
        onTextEdited: root.edited(text)
        onAccepted: root.submitted(text)

        Text {
            id: placeholder
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            color: AppTheme.grey
            font: input.font
            elide: Text.ElideRight
        }
    }

    AbstractButton {
        id: clearButton
        objectName: "clearButton"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        visible: input.text !== ""
        focusPolicy: Qt.NoFocus
        onClicked: root.clear()
        contentItem: Icon {
            glyph: Icons.close
            size: 14
            color: AppTheme.grey
        }
        background: Rectangle {
            radius: 12
            color: AppTheme.grey
            opacity: clearButton.down ? 0.25 : (clearButton.hovered ? 0.12 : 0)
        }
    }
}
