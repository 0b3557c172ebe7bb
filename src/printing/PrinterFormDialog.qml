pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Printing

// The printer dialog, for a new printer or the one being edited: name,
// connection type, paper size, the address (labelled by connection type),
// the port for ethernet, and for bluetooth and usb the picker of the
// devices a scan found. Editing a printer with an address offers its test
// print. Its state lives in `form`, opened by the printers controller;
// closing the dialog releases it (a running scan goes on until stopped),
// and the form closes the dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "printerFormDialog"
    property PrintersController controller
    property PrinterForm form

    readonly property string protocol: form ? form.protocol : "bluetooth"

    heading: form && form.editing ? qsTr("printer.edit") : qsTr("printer.create")
    maxWidth: 500
    maxHeight: 700
    saving: form ? form.saving : false
    extraAction: form && form.canTestPrint ? qsTr("printer.test_print") : ""
    onSaveRequested: form.requestSubmit()
    onExtraActionRequested: form.requestTestPrint()
    onOpened: nameField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    component FieldTitle: Label {
        Layout.topMargin: 4
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }

    LabeledTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: qsTr("printer.name")
        hint: qsTr("printer.name_hint")
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    FieldTitle { text: qsTr("printer.protocol") }
    Row {
        spacing: 8
        Repeater {
            model: [
                { "value": "bluetooth", "key": "printer.bluetooth", "icon": "\ue1a7" },
                { "value": "ethernet", "key": "printer.ethernet", "icon": "\ue8be" },
                { "value": "usb", "key": "printer.usb", "icon": "\ue1e0" }
            ]
            ChoiceChip {
                required property var modelData
                objectName: "protocolChip_" + modelData.value
                text: qsTr(modelData.key)
                iconGlyph: modelData.icon
                chosen: root.protocol === modelData.value
                onClicked: root.form.protocol = modelData.value
            }
        }
    }

    FieldTitle { text: qsTr("printer.paper_size") }
    Row {
        spacing: 8
        Repeater {
            model: [
                { "value": "mm58", "key": "printer.paper_58mm" },
                { "value": "mm80", "key": "printer.paper_80mm" }
            ]
            ChoiceChip {
                required property var modelData
                objectName: "paperChip_" + modelData.value
                text: qsTr(modelData.key)
                chosen: root.form !== null && root.form.paperSize === modelData.value
                onClicked: root.form.paperSize = modelData.value
            }
        }
    }

    // Never validated; what it holds depends on the connection type.
    LabeledTextField {
        objectName: "addressField"
        Layout.fillWidth: true
        Layout.topMargin: 4
        label: root.protocol === "ethernet" ? qsTr("printer.ip_address")
               : (root.protocol === "usb" ? qsTr("printer.device_path") : qsTr("printer.mac_address"))
        hint: root.protocol === "ethernet" ? "e.g. 192.168.1.100"
              : (root.protocol === "usb" ? qsTr("printer.usb_hint") : "e.g. 00:11:22:33:44:55")
        text: root.form ? root.form.address.text : ""
        onEdited: text => root.form.address.text = text
    }

    LabeledTextField {
        objectName: "portField"
        Layout.fillWidth: true
        visible: root.protocol === "ethernet"
        label: qsTr("printer.port")
        hint: "9100"
        maximumLength: 5
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        text: root.form ? root.form.port.text : ""
        onEdited: text => root.form.port.text = text
    }

    DevicePicker {
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: root.protocol !== "ethernet"
        controller: root.controller
        form: root.form
    }
}
