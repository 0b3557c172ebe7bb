import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The terminal dialog, for a new terminal or the one being edited: its
// name and whether it is active. Its state lives in `form`, opened by the
// terminals controller; closing the dialog releases it, and the form
// closes the dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "posDeviceFormDialog"
    property POSDeviceForm form

    heading: form && form.editing ? qsTr("pos_device.edit") : qsTr("pos_device.create")
    saving: form ? form.saving : false
    onSaveRequested: form.requestSubmit()
    onOpened: nameField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    LabeledTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: qsTr("pos_device.name")
        hint: qsTr("pos_device.name_hint")
        iconGlyph: "\uf17e"
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    SwitchRow {
        label: qsTr("common.active")
        checked: root.form ? root.form.isActive : true
        onToggled: on => root.form.isActive = on
    }
}
