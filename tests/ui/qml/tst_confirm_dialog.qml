import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.TestProbes

Item {
    id: window
    width: 600
    height: 400

    ConfirmDialog {
        id: dialog
        parent: Overlay.overlay
    }

    TestCase {
        name: "ConfirmDialog"
        when: windowShown

        function openQuestion(icon) {
            ConfirmProbe.ask("Logout", icon || "")
            tryVerify(() => dialog.opened, 3000)
            compare(ConfirmProbe.result, "")
        }

        function test_confirm_gives_true() {
            openQuestion()
            compare(findChild(dialog, "confirmTitle").text, "Logout")
            compare(findChild(dialog, "confirmMessage").text, "Are you sure?")
            compare(findChild(dialog, "confirmCancel").text, "Cancel")
            mouseClick(findChild(dialog, "confirmAccept"))
            tryCompare(ConfirmProbe, "result", "true")
            tryVerify(() => !dialog.visible)
        }

        function test_cancel_gives_false() {
            openQuestion()
            mouseClick(findChild(dialog, "confirmCancel"))
            tryCompare(ConfirmProbe, "result", "false")
            tryVerify(() => !dialog.visible)
        }

        function test_tap_outside_gives_no_value() {
            openQuestion()
            mouseClick(window, 5, 5)
            tryCompare(ConfirmProbe, "result", "none")
            verify(!ConfirmDialogs.open)
        }

        function test_title_row_with_and_without_icon() {
            openQuestion()
            verify(!findChild(dialog, "confirmIcon").visible)
            mouseClick(findChild(dialog, "confirmCancel"))
            tryCompare(ConfirmProbe, "result", "false")
            openQuestion(Icons.warning)
            verify(findChild(dialog, "confirmIcon").visible)
            mouseClick(findChild(dialog, "confirmCancel"))
            tryCompare(ConfirmProbe, "result", "false")
        }
    }
}
