pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Printing

// The printer form's device picker: the scan button (the stop button while
// a scan runs), then the devices the scan found for the chosen connection
// type; a tap on one fills the form with it. The row whose address is the
// address field's text is marked chosen.
ColumnLayout {
    id: root
    property PrintersController controller
    property PrinterForm form

    readonly property bool scanning: controller ? controller.scanning : false
    readonly property int count: form ? form.devices.count : 0
    readonly property bool usb: form !== null && form.protocol === "usb"

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.fillWidth: true
            text: qsTr("printer.select_device")
            font.weight: Font.DemiBold
        }
        AbstractButton {
            id: scanButton
            objectName: "scanButton"
            implicitWidth: scanRow.implicitWidth + 24
            implicitHeight: 34
            focusPolicy: Qt.NoFocus
            onClicked: root.scanning ? root.controller.requestStopScan() : root.controller.requestScan()
            background: Rectangle {
                radius: 8
                color: scanButton.hovered ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                    AppTheme.primary.b, 0.08) : "transparent"
                border.width: 1
                border.color: AppTheme.primary
            }
            contentItem: Item {
                Row {
                    id: scanRow
                    anchors.centerIn: parent
                    spacing: 6
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !root.scanning
                        glyph: root.usb ? "\ue1e0" : "\ue1aa"
                        size: 18
                        color: AppTheme.accentInk
                    }
                    LoadingSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.scanning
                        size: 12
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.scanning ? qsTr("printer.scanning") : qsTr("printer.scan_devices")
                        color: AppTheme.accentInk
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
    }

    Label {
        objectName: "noDevices"
        Layout.fillWidth: true
        visible: root.count === 0 && !root.scanning
        text: qsTr("printer.no_devices_found")
        color: AppTheme.grey
        wrapMode: Text.WordWrap
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(180, devices.contentHeight + 2)
        visible: root.count > 0
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.4)

        ListView {
            id: devices
            objectName: "deviceList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.form ? root.form.devices : null
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: row
                required property int index
                required property string name
                required property string address
                required property string typeLabel
                required property bool isUsb
                readonly property bool chosen: root.form !== null && root.form.address.text === address

                objectName: "deviceRow_" + index
                width: devices.width
                focusPolicy: Qt.NoFocus
                onClicked: root.form.chooseDevice(index)
                contentItem: RowLayout {
                    spacing: 12
                    Icon {
                        glyph: row.isUsb ? "\ue1e0" : "\ue1a7"
                        size: 22
                        color: AppTheme.accentInk
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: row.name !== "" ? row.name : qsTr("printer.unknown_device")
                            font.weight: row.chosen ? Font.Bold : Font.Normal
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: row.address + " · " + row.typeLabel
                            color: AppTheme.grey
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
                    }
                    Icon {
                        visible: row.chosen
                        glyph: Icons.check
                        size: 20
                        color: AppTheme.success
                    }
                }
                // A thin line between rows.
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    visible: row.index < devices.count - 1
                    color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.25)
                }
            }
        }
    }
}
