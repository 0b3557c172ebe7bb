pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Customers

// The customer editor: name and phone (required), e-mail, address beside
// the city, and notes. Its state lives in `form`, opened by the customers
// controller; closing the dialog releases it, and the form closes the
// dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "customerFormDialog"
    property CustomerForm form

    heading: form && form.editing ? qsTr("customer.edit") : qsTr("customer.create")
    saving: form ? form.saving : false
    maxWidth: 450
    maxHeight: 550
    onSaveRequested: form.requestSubmit()
    onOpened: nameField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    LabeledTextField {
        id: nameField
        objectName: "customerNameField"
        Layout.fillWidth: true
        label: qsTr("customer.name")
        hint: qsTr("customer.name_hint")
        iconGlyph: Icons.person
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }
    LabeledTextField {
        objectName: "customerPhoneField"
        Layout.fillWidth: true
        label: qsTr("customer.phone")
        hint: qsTr("customer.phone_hint")
        iconGlyph: Icons.phone
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: root.form ? root.form.phone.text : ""
        error: root.form ? root.form.phone.error : ""
        onEdited: text => root.form.phone.text = text
    }
    LabeledTextField {
        objectName: "customerEmailField"
        Layout.fillWidth: true
        label: qsTr("customer.email")
        hint: qsTr("customer.email_hint")
        iconGlyph: Icons.mail
        inputMethodHints: Qt.ImhEmailCharactersOnly
        text: root.form ? root.form.email.text : ""
        onEdited: text => root.form.email.text = text
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        LabeledTextField {
            objectName: "customerAddressField"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            label: qsTr("customer.address")
            iconGlyph: Icons.place
            text: root.form ? root.form.address.text : ""
            onEdited: text => root.form.address.text = text
        }
        LabeledTextField {
            objectName: "customerCityField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("customer.city")
            text: root.form ? root.form.city.text : ""
            onEdited: text => root.form.city.text = text
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Label {
            text: qsTr("customer.notes")
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
            color: notesInput.activeFocus ? AppTheme.accentInk : AppTheme.grey
        }
        TextArea {
            id: notesInput
            objectName: "customerNotesField"
            Layout.fillWidth: true
            Layout.preferredHeight: 64
            wrapMode: TextEdit.Wrap
            leftPadding: 12
            rightPadding: 12
            background: Rectangle {
                radius: 4
                color: "transparent"
                border.width: notesInput.activeFocus ? 2 : 1
                border.color: notesInput.activeFocus ? AppTheme.primary : AppTheme.grey
            }
            text: root.form ? root.form.notes.text : ""
            onTextChanged: if (root.form && text !== root.form.notes.text) root.form.notes.text = text
        }
    }
}
