import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Ui

Item {
    width: 400
    height: 400

    TextField { id: field }
    NumericKeypad {
        id: keypad
        y: 60
        width: 360
        target: field
        decimals: 2
        maxLength: 10
        keyHeight: 50
    }

    TestCase {
        name: "NumericKeypad"
        when: windowShown

        function key(name) {
            return findChild(keypad, name === "." ? "keyPoint"
                                                  : (name === "<" ? "keyBackspace" : "key" + name))
        }
        function type(keys) {
            for (const k of keys)
                mouseClick(key(k))
        }
        function init() {
            field.text = ""
            keypad.decimals = 2
            keypad.replaceOnNextKey = false
        }

        function test_typing_data() {
            return [
                { tag: "decimals capped", decimals: 2, keys: ["1", "2", ".", "5", "0", "7"], text: "12.50" },
                { tag: "three decimals", decimals: 3, keys: ["0", ".", "1", "2", "5", "9"], text: "0.125" },
                { tag: "point on empty, second point ignored", decimals: 2, keys: [".", "."], text: "0." },
                { tag: "backspace after point", decimals: 2, keys: [".", "<"], text: "0" },
                { tag: "leading zeros stay", decimals: 2, keys: ["0", "5"], text: "05" },
                { tag: "ten characters at most", decimals: 2,
                  keys: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "."], text: "1234567890" },
            ]
        }
        function test_typing(data) {
            keypad.decimals = data.decimals
            type(data.keys)
            compare(field.text, data.text)
        }

        function test_replace_on_next_key() {
            field.text = "3"
            keypad.replaceOnNextKey = true
            type(["5"])
            compare(field.text, "5")
            verify(!keypad.replaceOnNextKey)
            type(["6"])
            compare(field.text, "56")
        }

        function test_backspace_keeps_the_replace_flag() {
            field.text = "12"
            keypad.replaceOnNextKey = true
            type(["<"])
            compare(field.text, "1")
            verify(keypad.replaceOnNextKey)
        }

        function test_long_press_on_backspace_empties() {
            field.text = "123.4"
            const back = key("<")
            mousePress(back)
            wait(Qt.styleHints.mousePressAndHoldInterval + 200)
            mouseRelease(back)
            compare(field.text, "")
        }
    }
}
