pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The payment method dialog, for a new method or the one being edited:
// name, type (other or card; cash is never offered) and whether it is
// active. Its state lives in `form`, opened by the payment methods
// controller; closing the dialog releases it, and the form closes the
// dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "paymentMethodFormDialog"
    property PaymentMethodForm form

    heading: form && form.editing ? qsTr("payment_method.edit") : qsTr("payment_method.create")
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
        label: qsTr("payment_method.name")
        hint: qsTr("payment_method.name_hint")
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("payment_method.type")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }
    Row {
        spacing: 8
        Repeater {
            model: root.form ? root.form.typeChoices : []
            ChoiceChip {
                required property int modelData
                objectName: "typeChip_" + modelData
                // PaymentType: 1 card, 2 other.
                text: modelData === 1 ? qsTr("payment.card") : qsTr("payment.other")
                iconGlyph: modelData === 1 ? "\ue870" : "\ue850"
                chosen: root.form.type === modelData
                onClicked: root.form.type = modelData
            }
        }
    }

    SwitchRow {
        Layout.topMargin: 4
        label: qsTr("common.active")
        checked: root.form ? root.form.isActive : true
        onToggled: on => root.form.isActive = on
    }
}
