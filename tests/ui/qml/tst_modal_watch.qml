import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Ui

Item {
    id: window
    width: 600
    height: 400

    ModalWatch { id: watch; overlay: window.Overlay.overlay }

    Dialog { id: modalDialog; modal: true; width: 200; height: 100 }
    Dialog { id: plainDialog; modal: false; width: 200; height: 100 }
    Button { id: hoverable; text: "tip"; ToolTip.text: "a tip" }
    Component { id: madeLater; Dialog { modal: true; width: 100; height: 80 } }

    TestCase {
        name: "ModalWatch"
        when: windowShown

        function test_a_modal_popup_counts_from_opening_to_closed() {
            verify(!watch.open)
            modalDialog.open()
            tryVerify(() => watch.open)
            modalDialog.close()
            verify(!watch.open, "a closing popup no longer counts")
            tryVerify(() => !modalDialog.visible)
            verify(!watch.open)
            // Again: a hidden popup that stays on the overlay no longer counts.
            modalDialog.open()
            tryVerify(() => watch.open)
            modalDialog.close()
            tryVerify(() => !watch.open)
        }

        function test_popups_that_are_not_modal_do_not_count() {
            plainDialog.open()
            hoverable.ToolTip.visible = true
            tryVerify(() => plainDialog.opened)
            verify(!watch.open)
            plainDialog.close()
            hoverable.ToolTip.visible = false
            tryVerify(() => !plainDialog.visible)
        }

        function test_a_dialog_made_and_destroyed_while_watched() {
            const dialog = madeLater.createObject(window)
            dialog.open()
            tryVerify(() => watch.open)
            dialog.destroy()
            tryVerify(() => !watch.open)
        }
    }
}
