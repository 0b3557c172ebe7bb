import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// Draws the open question of ConfirmDialogService: a modal dialog with a
// title (and optional icon) in the dialog colour, the message, and the
// Cancel and confirm buttons. A tap outside or Escape closes it with no
// answer. Give it the window's overlay as parent.
Dialog {
    id: root
    objectName: "confirmDialog"
    property int requestId: 0

    modal: true
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 420, 420)
    padding: 24
    topPadding: 20

    function sync() {
        if (ConfirmDialogs.open) {
            requestId = ConfirmDialogs.requestId
            // Also while the previous question's dialog is still fading out.
            if (!opened)
                open()
        } else {
            requestId = 0
            if (visible)
                close()
        }
    }

    Connections {
        target: ConfirmDialogs
        function onChanged() { root.sync() }
    }
    Component.onCompleted: sync()

    onClosed: {
        // Closed by a tap outside or Escape while the question is still open.
        if (requestId !== 0 && ConfirmDialogs.open && ConfirmDialogs.requestId === requestId)
            ConfirmDialogs.dismiss(requestId)
    }

    background: Rectangle {
        radius: 8
        color: AppTheme.dialog
    }

    // The same dimming in both themes.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }

    header: RowLayout {
        spacing: 0
        Item { Layout.preferredWidth: 24 }
        Icon {
            objectName: "confirmIcon"
            visible: ConfirmDialogs.icon !== ""
            glyph: ConfirmDialogs.icon
            color: ConfirmDialogs.color
            Layout.topMargin: 24
            Layout.rightMargin: 8
        }
        Label {
            objectName: "confirmTitle"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.rightMargin: 24
            text: ConfirmDialogs.title
            color: ConfirmDialogs.color
            font.pixelSize: AppTheme.titleLargeSize
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
        }
    }

    contentItem: Label {
        objectName: "confirmMessage"
        text: ConfirmDialogs.message
        wrapMode: Text.WordWrap
        font.pixelSize: AppTheme.bodyMediumSize
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "confirmCancel"
            Layout.bottomMargin: 8
            flat: true
            text: qsTr("common.cancel")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.capitalization: Font.MixedCase
            palette.buttonText: AppTheme.grey
            contentItem: Label {
                text: parent.text
                font: parent.font
                color: AppTheme.grey
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: ConfirmDialogs.cancel(root.requestId)
        }
        Button {
            objectName: "confirmAccept"
            flat: true
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: ConfirmDialogs.confirmLabel
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.capitalization: Font.MixedCase
            contentItem: Label {
                text: parent.text
                font: parent.font
                color: ConfirmDialogs.color
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: ConfirmDialogs.confirm(root.requestId)
        }
    }
}
