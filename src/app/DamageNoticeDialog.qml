import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// The damage notice the owner reads at sign-in: a modal dialog with the
// notice's paragraphs (scrolled when long) and one button; it opens while
// `message` is not empty. `acknowledged()` comes from the button or Escape:
// a stray tap outside leaves the notice on screen, since it is shown once.
Dialog {
    id: root
    objectName: "damageNoticeDialog"

    property string message: ""
    signal acknowledged()

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    padding: 24
    topPadding: 20

    onMessageChanged: {
        if (message !== "" && !visible)
            open()
    }
    Component.onCompleted: if (message !== "") open()
    onClosed: acknowledged()

    background: Rectangle {
        radius: 8
        color: AppTheme.dialog
    }
    // The same dimming in both themes.
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.54)
    }

    header: RowLayout {
        spacing: 8
        Item { Layout.preferredWidth: 16 }
        Icon {
            glyph: Icons.warning
            color: AppTheme.error
            Layout.topMargin: 24
        }
        Label {
            objectName: "damageNoticeTitle"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.rightMargin: 24
            text: qsTr("damage.title")
            color: AppTheme.error
            font.pixelSize: AppTheme.titleLargeSize
            font.weight: Font.Bold
            wrapMode: Text.WordWrap
        }
    }

    contentItem: ScrollView {
        implicitHeight: Math.min(noticeText.implicitHeight,
                                 (root.parent ? root.parent.height : 600) * 0.55)
        contentWidth: availableWidth
        clip: true
        Label {
            id: noticeText
            objectName: "damageNoticeMessage"
            width: parent.width
            text: root.message
            wrapMode: Text.Wrap
            font.pixelSize: AppTheme.bodyMediumSize
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        Button {
            objectName: "damageNoticeOk"
            flat: true
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            text: qsTr("common.ok")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            font.capitalization: Font.MixedCase
            onClicked: root.close()
        }
    }
}
