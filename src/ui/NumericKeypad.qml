pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material.impl as MaterialImpl
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A 4 x 3 keypad that types into `target` (any item with a `text`
// property). The target's text is its only state; `replaceOnNextKey`, when
// the caller sets it, makes the next digit or point replace the text.
// Without a target the keypad only reports its keys (keyPressed,
// backspacePressed, clearPressed: a long press on backspace), for a form
// that keeps the text and its rules itself. A dialog that holds the
// keyboard hands the keys typed there to takeKey(), so the keyboard's
// digits, point and backspace work like the keys on screen.
GridLayout {
    id: root
    property Item target
    signal keyPressed(string key)
    signal backspacePressed()
    signal clearPressed()
    property int decimals: 2
    property int maxLength: 10
    property real keyHeight: 50
    property bool replaceOnNextKey: false

    columns: 3
    rowSpacing: 0
    columnSpacing: 0

    function press(key) {
        if (!target) {
            keyPressed(key)
            return
        }
        const next = UiFormat.keypadPress(target.text, key, decimals, maxLength, replaceOnNextKey)
        replaceOnNextKey = next.replaceOnNextKey
        target.text = next.text
    }

    function backspace() {
        if (!target) {
            backspacePressed()
            return
        }
        target.text = UiFormat.keypadBackspace(target.text)
    }

    // A key typed on the keyboard (a text field that has the keyboard takes
    // its keys itself): a digit, "." or "," (read as the point) or
    // backspace works like its key on screen and is accepted; any other
    // key, or any key while the keypad is hidden or has no target, is left
    // to others. Keys.onPressed: (event) => keypad.takeKey(event)
    function takeKey(event) {
        if (!root.visible || !root.enabled || !root.target)
            return
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))
            return
        if (event.key === Qt.Key_Backspace) {
            root.backspace()
            event.accepted = true
        } else if (event.text.length === 1 && "0123456789.,".indexOf(event.text) >= 0) {
            root.press(event.text === "," ? "." : event.text)
            event.accepted = true
        }
    }

    Repeater {
        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "back"]

        AbstractButton {
            id: key
            required property string modelData
            readonly property bool isBackspace: key.modelData === "back"
            objectName: key.isBackspace ? "keyBackspace" : "key" + (key.modelData === "." ? "Point" : key.modelData)
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: root.keyHeight
            focusPolicy: Qt.NoFocus

            onClicked: key.isBackspace ? root.backspace() : root.press(key.modelData)
            onPressAndHold: {
                if (!key.isBackspace)
                    return
                if (root.target)
                    root.target.text = ""
                else
                    root.clearPressed()
            }

            background: Item {
                Rectangle {
                    id: face
                    anchors.fill: parent
                    anchors.margins: 3
                    radius: 10
                    color: {
                        if (key.isBackspace)
                            return AppTheme.isDark ? Qt.rgba(1, 1, 1, 8 / 255)
                                                   : Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 15 / 255)
                        return AppTheme.isDark ? Qt.rgba(1, 1, 1, 15 / 255) : "white"
                    }
                    clip: true
                    MaterialImpl.Ripple {
                        anchors.fill: parent
                        clipRadius: 10
                        pressed: key.pressed
                        anchor: key
                        active: key.down
                        color: AppTheme.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.10)
                    }
                }
            }

            contentItem: Item {
                Label {
                    anchors.centerIn: parent
                    visible: !key.isBackspace
                    text: key.modelData
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Icon {
                    anchors.centerIn: parent
                    visible: key.isBackspace
                    glyph: Icons.backspace
                    size: 22
                    color: AppTheme.grey
                }
            }
        }
    }
}
