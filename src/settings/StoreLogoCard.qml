import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The store logo inside the General tab: an 80 px preview (a placeholder
// icon without a logo, or when its file cannot be read), the remove badge,
// the upload or change button, the print-logo switch, and the hint. It
// follows the session's store. A chosen picture goes through the crop
// dialog before the controller stores it.
Rectangle {
    id: root
    objectName: "storeLogoCard"
    required property StoreSettingsController controller

    implicitHeight: column.implicitHeight + 32
    radius: 8
    color: "transparent"
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.25)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label {
            text: qsTr("settings.store_logo")
            font.pixelSize: AppTheme.bodyLargeSize
            font.weight: Font.DemiBold
        }

        RowLayout {
            spacing: 20

            Item {
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                Layout.alignment: Qt.AlignTop

                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.15)
                    clip: true

                    Image {
                        id: logo
                        objectName: "logoImage"
                        anchors.fill: parent
                        visible: status === Image.Ready
                        source: (root.controller?.logoSource ?? "")
                        sourceSize.width: 160
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: false
                        cache: false
                    }
                    Icon {
                        objectName: "logoPlaceholder"
                        anchors.centerIn: parent
                        visible: logo.status !== Image.Ready
                        glyph: "\ue3f4"  // image
                        size: 36
                        color: AppTheme.grey
                    }
                }

                AbstractButton {
                    id: removeBadge
                    objectName: "removeLogoBadge"
                    visible: (root.controller?.hasLogo ?? false)
                    x: parent.width - width + 6
                    y: -6
                    width: 26
                    height: 26
                    focusPolicy: Qt.NoFocus
                    onClicked: root.controller.requestRemoveLogo()
                    background: Rectangle {
                        radius: width / 2
                        color: AppTheme.error
                        opacity: removeBadge.down ? 0.8 : 1
                    }
                    contentItem: Icon {
                        glyph: Icons.delete_
                        size: 16
                        color: "white"
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 8

                ActionButton {
                    objectName: (root.controller?.hasLogo ?? false) ? "changeLogoButton" : "uploadLogoButton"
                    Layout.fillWidth: false
                    Layout.preferredWidth: Math.max(180, implicitContentWidth + 40)
                    buttonHeight: 40
                    outlined: true
                    iconGlyph: "\ue2c6"  // upload
                    label: (root.controller?.hasLogo ?? false) ? qsTr("settings.change_logo")
                                                   : qsTr("settings.upload_logo")
                    pressAction: () => root.controller.uploadLogo()
                }

                RowLayout {
                    visible: (root.controller?.hasLogo ?? false)
                    Layout.fillWidth: true
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("settings.show_logo_in_receipts")
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("settings.show_logo_in_receipts_hint")
                            color: AppTheme.grey
                            font.pixelSize: AppTheme.bodySmallSize
                            wrapMode: Text.WordWrap
                        }
                    }
                    Switch {
                        id: printSwitch
                        objectName: "printLogoSwitch"
                        focusPolicy: Qt.NoFocus
                        checked: (root.controller?.printLogo ?? false)
                        onToggled: {
                            root.controller.setPrintLogo(checked)
                            checked = Qt.binding(() => root.controller.printLogo)
                        }
                    }
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: qsTr("settings.logo_hint")
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            wrapMode: Text.WordWrap
        }
    }

    CropImageDialog {
        id: crop
        onFinished: path => root.controller.useCroppedLogo(path)
    }

    Connections {
        target: root.controller
        function onCropRequested(path: string) { crop.openFile(path) }
    }
}
