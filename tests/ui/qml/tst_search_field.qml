import QtQuick
import QtTest
import Sorvanta.Ui

Item {
    id: root
    width: 400
    height: 100

    property var changes: []
    property var submits: []

    SearchField {
        id: search
        width: 300
        hint: "Search"
        onEdited: text => root.changes.push(text)
        onSubmitted: text => root.submits.push(text)
    }

    TestCase {
        name: "SearchField"
        when: windowShown

        function init() {
            search.text = ""
            root.changes = []
            root.submits = []
        }

        function test_clear_reports_each_change_then_the_empty_text() {
            const clear = findChild(search, "clearButton")
            verify(!clear.visible)
            mouseClick(findChild(search, "searchInput"))
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            verify(clear.visible)
            mouseClick(clear)
            compare(root.changes, ["a", "ab", ""])
            compare(search.text, "")
            compare(search.input.cursorPosition, 0)
            verify(!clear.visible)
        }

        function test_enter_submits() {
            mouseClick(findChild(search, "searchInput"))
            keyClick(Qt.Key_X)
            keyClick(Qt.Key_Return)
            compare(root.submits, ["x"])
        }
    }
}
