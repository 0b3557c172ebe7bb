import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The frame of the counter's dialogs: modal over the window, rounded, the
// dialog colour of the theme. It is on screen while `shown` (the form's
// isOpen) holds; closing it any other way (Escape, a tap outside when
// allowed) reports dismissed(), on which the dialog closes its form.
Dialog {
    id: root
    property bool shown: false
    property real maxWidth: 400
    signal dismissed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(maxWidth, parent ? parent.width - 32 : maxWidth)
    padding: 20

    onShownChanged: shown ? open() : close()
    Component.onCompleted: if (shown) open()
    onClosed: if (shown) dismissed()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }
}
