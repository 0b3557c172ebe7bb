pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Catalog

// The category editor: a name and one colour of the palette. Its state
// lives in `form`, opened by the categories controller; closing the dialog
// releases it, and the form closes the dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "categoryFormDialog"
    property CategoryForm form

    heading: form && form.editing ? qsTr("category.edit") : qsTr("category.create")
    saving: form ? form.saving : false
    maxWidth: 400
    onSaveRequested: form.requestSubmit()
    onOpened: nameField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    LabeledTextField {
        id: nameField
        objectName: "categoryNameField"
        Layout.fillWidth: true
        label: qsTr("category.name")
        hint: qsTr("category.name_hint")
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("category.color")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }
    ColorSwatches {
        objectName: "categorySwatches"
        Layout.fillWidth: true
        palette: root.form ? root.form.palette : null
        swatchSize: 36
        onColorTapped: value => root.form.chooseColor(value)
    }
}
