import QtQuick
import QtQuick.Layouts
import QtTest
import Sorvanta.Ui

ColumnLayout {
    id: root
    width: 300

    property int presses: 0

    ActionButton {
        id: button
        label: "Charge"
        pressAction: () => root.presses++
    }
    ActionButton {
        id: noAction
        label: "Nothing"
    }

    TestCase {
        name: "ActionButton"
        when: windowShown

        function init() {
            root.presses = 0
            button.busy = false
        }

        function test_press_runs_the_action() {
            mouseClick(button)
            compare(root.presses, 1)
            compare(button.height, 45)
        }

        function test_busy_shows_processing_and_ignores_presses() {
            button.busy = true
            const label = findChild(button, "busyLabel")
            verify(label.visible)
            compare(label.text, "Processing...")
            verify(button.enabled)  // keeps its enabled look
            mouseClick(button)
            compare(root.presses, 0)
            button.busyText = "Saving"
            compare(label.text, "Saving")
            button.busyText = ""
        }

        function test_without_action_is_disabled() {
            verify(!noAction.enabled)
        }
    }
}
