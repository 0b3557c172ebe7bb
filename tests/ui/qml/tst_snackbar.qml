import QtQuick
import QtTest
import Sorvanta.Core
import Sorvanta.Ui

Item {
    id: root
    width: 600
    height: 400

    SnackbarHost { id: host }

    property var seen: []
    Connections {
        target: Notifications
        function onChanged() {
            if (Notifications.showing && (root.seen.length === 0 || root.seen[root.seen.length - 1] !== Notifications.message))
                root.seen.push(Notifications.message)
        }
    }

    TestCase {
        name: "Snackbar"
        when: windowShown

        function init() {
            Notifications.setTiming(20, 60)
            tryVerify(() => !Notifications.active, 5000)
            root.seen = []
        }

        function test_queued_bars_show_one_after_another() {
            Notifications.notify(Snack.Success, "first")
            Notifications.notify(Snack.Info, "second")
            Notifications.notify(Snack.Error, "third")
            const bar = findChild(host, "snackbar")
            verify(bar.visible)
            compare(findChild(host, "snackTitle").text, "Success")
            compare(findChild(host, "snackMessage").text, "first")
            compare(bar.color.toString(), "#0a5aff")
            tryVerify(() => !Notifications.active, 5000)
            compare(root.seen, ["first", "second", "third"])
            verify(!bar.visible)
        }

        function test_top_position_slides_in_at_the_top() {
            Notifications.setTiming(20, 1000)
            Notifications.notify(Snack.Error, "port taken", 6, Snack.Top)
            const bar = findChild(host, "snackbar")
            compare(findChild(host, "snackTitle").text, "Error")
            compare(bar.color.toString(), "#f44336")
            tryCompare(bar, "y", 16, 2000)
            Notifications.dismiss()
            tryVerify(() => bar.y < 0, 2000)
        }

        function test_bottom_position_by_default() {
            Notifications.setTiming(20, 1000)
            Notifications.notify(Snack.Info, "saved")
            const bar = findChild(host, "snackbar")
            tryCompare(bar, "y", root.height - bar.height - 16, 2000)
            Notifications.dismiss()
        }
    }
}
