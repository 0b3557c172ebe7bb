import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// Lets the user cut a square out of a picture (with quarter-turn rotation)
// before a page stores it, so stored pictures are always small and square.
// Every opening ends in exactly one `finished(path)`: the cropped PNG in the
// temporary folder (400 x 400 at most), or "" for a cancel, a cancelled
// file pick (pickAndCropImage), or a picture it refuses as unreadable or
// too large (refused at once with a notification, without opening).
Popup {
    id: root
    objectName: "cropImageDialog"

    signal finished(string path)

    readonly property alias controller: crop
    property bool reported: false

    function openFile(path) {
        reported = false
        if (!crop.open(path)) {
            report("")
            return false
        }
        open()
        return true
    }

    function pickAndCropImage(title) {
        reported = false
        picker.pick(title)
    }

    function report(path) {
        if (reported)
            return
        reported = true
        finished(path)
    }

    parent: Overlay.overlay
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    // The same dark veil in both themes.
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    readonly property real side: Math.min((parent ? parent.width : 600) - 40, 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(48, (parent.height - height) / 2) : 48
    width: side
    height: Math.min(side, (parent ? parent.height : 600) - 96)

    onClosed: {
        report("")
        crop.close()
    }

    ImagePicker {
        id: picker
        onPicked: path => root.openFile(path)
        onCancelled: root.report("")
    }

    CropImageController {
        id: crop
        onFinished: path => {
            root.report(path)
            root.close()
        }
    }

    background: Rectangle {
        radius: 8
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 4
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            spacing: 0

            Label {
                Layout.fillWidth: true
                text: qsTr("common.crop_image")
                font.pixelSize: 15
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            AbstractButton {
                id: doneButton
                objectName: "cropDoneButton"
                visible: !crop.processing
                focusPolicy: Qt.NoFocus
                implicitHeight: 40
                leftPadding: 12
                rightPadding: 12
                onClicked: crop.requestDone()
                contentItem: Label {
                    text: qsTr("common.done").toUpperCase()
                    color: AppTheme.accentInk
                    font.weight: Font.Bold
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 4
                    color: AppTheme.primary
                    opacity: doneButton.down ? 0.16 : (doneButton.hovered ? 0.08 : 0)
                }
            }
            BusyIndicator {
                objectName: "cropBusy"
                visible: crop.processing
                running: crop.processing
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                padding: 0
            }
            ToolButton {
                objectName: "cropCloseButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0.62, 0.62, 0.62, 0.35) }

        CropView {
            objectName: "cropView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: crop
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: Qt.rgba(0.62, 0.62, 0.62, 0.35) }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "rotateLeftButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.rotateLeft; size: 24 }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.rotate_left")
                onClicked: crop.rotateLeft()
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "rotateRightButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.rotateRight; size: 24 }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.rotate_right")
                onClicked: crop.rotateRight()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
