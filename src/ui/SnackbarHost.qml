import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// Draws the notification on screen (see NotificationCenter): a floating
// bar that slides in at the top or bottom edge, stays, and slides out. It
// can be swiped away sideways. Fill the window with it, above the pages.
Item {
    id: root
    anchors.fill: parent
    // The host itself holds no point: a wheel turned over an open dialog
    // reaches the dialog rather than stopping at this window-wide layer.
    // Only the bar takes presses and swipes.
    containmentMask: QtObject {
        function contains(point: point): bool { return false }
    }

    readonly property real margin: 16
    property bool wasShowing: false

    function shownY() {
        return Notifications.atTop ? margin : height - bar.height - margin
    }
    function hiddenY() {
        return Notifications.atTop ? -bar.height - margin : height + margin
    }
    function update() {
        if (Notifications.showing !== wasShowing) {
            if (Notifications.showing)
                bar.y = hiddenY()  // from the edge of this bar, not the last one
            bar.x = margin
            slide.stop()
            slide.to = Notifications.showing ? shownY() : hiddenY()
            slide.start()
        }
        wasShowing = Notifications.showing
    }
    // Keeps a bar that is not sliding where it belongs when sizes change.
    function place() {
        if (!slide.running)
            bar.y = Notifications.showing ? shownY() : hiddenY()
    }

    Connections {
        target: Notifications
        function onChanged() { root.update() }
    }
    Component.onCompleted: update()
    onHeightChanged: place()

    NumberAnimation {
        id: slide
        target: bar
        property: "y"
        duration: Notifications.slideMs
        easing.type: Easing.OutCirc
        onFinished: root.place()
    }

    Rectangle {
        id: bar
        objectName: "snackbar"
        visible: Notifications.active
        x: root.margin
        y: root.hiddenY()
        width: root.width - 2 * root.margin
        height: content.implicitHeight + 32
        onHeightChanged: root.place()
        radius: 4
        color: Notifications.color

        DragHandler {
            id: swipe
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    return
                if (Math.abs(bar.x - root.margin) > bar.width / 4)
                    Notifications.dismiss()
                bar.x = root.margin
            }
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.margins: 16
            spacing: 16

            Icon {
                id: pulse
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.notifications
                size: 28
                color: "white"
                SequentialAnimation on scale {
                    running: Notifications.active
                    loops: Animation.Infinite
                    NumberAnimation { from: 1; to: 1.18; duration: 600; easing.type: Easing.InOutQuad }
                    NumberAnimation { from: 1.18; to: 1; duration: 600; easing.type: Easing.InOutQuad }
                }
            }
            Column {
                width: content.width - pulse.width - content.spacing
                spacing: 2
                Label {
                    objectName: "snackTitle"
                    width: parent.width
                    text: Notifications.title
                    color: "white"
                    font.pixelSize: 16
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                }
                Label {
                    objectName: "snackMessage"
                    width: parent.width
                    text: Notifications.message
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.Light
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
