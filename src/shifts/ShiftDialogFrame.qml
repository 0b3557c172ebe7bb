pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The frame of the shift dialogs: the bold title (after an optional leading
// item) with a close cross on the right, the fields in a body that scrolls
// when the window is too low for them, and, below, an outlined Cancel
// beside the filled confirm button of the same width. Cancel, the cross
// and Escape close the dialog without a result; Enter confirms, unless a
// multi-line field has the keyboard. Digits, the point (or a comma) and
// backspace typed while no field has the keyboard go to the dialog's keypad.
Dialog {
    id: root
    property string titleText
    property real maxWidth: 400
    property string confirmLabel
    // A colour for the confirm button; undefined: the accent blue.
    property var confirmColor: undefined
    property bool busy: false
    // Run by the confirm button (ignored while busy).
    property var confirmAction: null
    // The fields, top to bottom.
    default property alias fields: body.data
    // Shown before the title (an icon tile).
    property alias leading: leadingSlot.data
    // The keypad that takes the keyboard's digits.
    property NumericKeypad keypad: null

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(root.maxWidth, parent ? parent.width - 32 : root.maxWidth)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    padding: 24
    topPadding: 20

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    // Scrolls the fields so that `field` (one of them) is in view, its
    // message included: now, and again as the fields grow (a message that
    // has just appeared takes its room), until the user scrolls.
    property Item revealing: null
    function reveal(field) {
        revealing = field
        scrollTo(field)
    }
    function scrollTo(field) {
        const view = scroll.contentItem
        const top = field.mapToItem(body, 0, 0).y
        const bottom = top + field.height
        if (top < view.contentY)
            view.contentY = top
        else if (bottom > view.contentY + view.height)
            view.contentY = Math.min(bottom - view.height, view.contentHeight - view.height)
    }
    Connections {
        target: scroll.contentItem
        function onContentHeightChanged() { if (root.revealing) root.scrollTo(root.revealing) }
        function onMovementStarted() { root.revealing = null }
    }
    onAboutToHide: revealing = null

    function confirm() {
        const action = root.confirmAction
        if (!root.busy && action)
            action()
    }

    contentItem: ColumnLayout {
        spacing: 16
        focus: true
        Keys.onReturnPressed: root.confirm()
        Keys.onEnterPressed: root.confirm()
        Keys.onPressed: (event) => {
            if (root.keypad)
                root.keypad.takeKey(event)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Item {
                id: leadingSlot
                visible: children.length > 0
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
            Label {
                objectName: root.objectName + "Title"
                Layout.fillWidth: true
                text: root.titleText
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: root.objectName + "Cross"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        ScrollView {
            id: scroll
            objectName: root.objectName + "Body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: body.implicitHeight
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: body
                width: scroll.availableWidth
                spacing: 12
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ActionButton {
                objectName: root.objectName + "Cancel"
                Layout.preferredWidth: 1
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.close()
            }
            ActionButton {
                objectName: root.objectName + "Confirm"
                Layout.preferredWidth: 1
                label: root.confirmLabel
                buttonColor: root.confirmColor
                busy: root.busy
                pressAction: () => root.confirm()
            }
        }
    }
}
