import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The frame of an editor dialog: the heading with a close button, the
// dialog's fields (its children, scrolling when the dialog would be higher
// than `maxHeight` or the window), then Cancel and Save. Enter anywhere in
// the dialog asks to save, Escape closes it without saving; Save shows the
// busy state while `saving` and ignores presses meanwhile.
Dialog {
    id: root
    property string heading
    property bool saving: false
    property real maxWidth: 400
    property real maxHeight: 700
    property string extraAction: ""
    default property alias fields: fieldColumn.data

    signal saveRequested()
    signal extraActionRequested()

    function requestSave() {
        if (!saving)
            saveRequested()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(maxWidth, parent ? parent.width - 48 : maxWidth)
    height: Math.min(implicitHeight, maxHeight, parent ? parent.height - 48 : maxHeight)
    padding: 24

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    // Every opening starts at the top of the form.
    onAboutToShow: scroll.contentItem.contentY = 0

    background: Rectangle {
        radius: 16
        color: AppTheme.dialog
    }

    contentItem: ColumnLayout {
        spacing: 16
        Keys.onReturnPressed: root.requestSave()
        Keys.onEnterPressed: root.requestSave()

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: root.heading
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "closeButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: fieldColumn.implicitHeight
            contentWidth: availableWidth
            clip: true
            // The fields never scroll sideways: no bar lies over the lowest
            // field, catching its clicks.
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

            ColumnLayout {
                id: fieldColumn
                width: scroll.availableWidth
                spacing: 12
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
            ActionButton {
                objectName: "cancelButton"
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.close()
            }
            ActionButton {
                objectName: "extraActionButton"
                visible: root.extraAction !== ""
                // Its label is the longest: it keeps its whole width and
                // the other two share what is left.
                Layout.minimumWidth: contentItem.implicitWidth + 32
                outlined: true
                label: root.extraAction
                pressAction: () => root.extraActionRequested()
            }
            ActionButton {
                objectName: "saveButton"
                label: qsTr("common.save")
                busy: root.saving
                pressAction: () => root.requestSave()
            }
        }
    }
}
