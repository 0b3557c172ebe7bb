pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The discount preset dialog, for a new preset or the one being edited:
// name, type (fixed amount or percentage) and value, whose affixes follow
// the type ("%" after a percentage, the currency symbol before or after a
// fixed amount). Its state lives in `form`, opened by the discounts
// controller; closing the dialog releases it, and the form closes the
// dialog once a save was attempted.
FormDialog {
    id: root
    objectName: "discountFormDialog"
    property DiscountForm form

    heading: form && form.editing ? qsTr("discount.edit") : qsTr("discount.create")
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
        label: qsTr("discount.name")
        hint: qsTr("discount.name_hint")
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("discount.type")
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
                // DiscountType: 0 fixed, 1 percentage.
                text: modelData === 0 ? qsTr("discount.type_fixed") : qsTr("discount.type_percentage")
                iconGlyph: modelData === 0 ? "\ue227" : "\ueb58"
                chosen: root.form.type === modelData
                onClicked: root.form.type = modelData
            }
        }
    }

    // The value: only digits and "." can be typed.
    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 6
        Label {
            text: qsTr("discount.value")
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
            color: valueInput.activeFocus ? AppTheme.accentInk : AppTheme.grey
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 48
            radius: 4
            color: "transparent"
            border.width: valueInput.activeFocus ? 2 : 1
            border.color: root.form && root.form.value.error !== ""
                          ? AppTheme.error : (valueInput.activeFocus ? AppTheme.primary : AppTheme.grey)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 0
                Label {
                    objectName: "valuePrefix"
                    visible: text !== ""
                    text: root.form ? root.form.valuePrefix : ""
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
                TextInput {
                    id: valueInput
                    objectName: "valueField"
                    Layout.fillWidth: true
                    clip: true
                    activeFocusOnTab: true
                    selectByMouse: true
                    color: AppTheme.text
                    selectionColor: AppTheme.primary
                    selectedTextColor: "white"
                    font.pixelSize: AppTheme.bodyLargeSize
                    font.family: AppTheme.fontFamily
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
                    text: root.form ? root.form.value.text : ""
                    onTextEdited: root.form.value.text = text
                }
                Label {
                    objectName: "valueSuffix"
                    visible: text !== ""
                    text: root.form ? root.form.valueSuffix : ""
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
            }
            TapHandler { onTapped: valueInput.forceActiveFocus() }
        }
        Label {
            objectName: "valueError"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.form ? root.form.value.error : ""
            color: AppTheme.error
            font.pixelSize: AppTheme.bodySmallSize
            wrapMode: Text.WordWrap
        }
    }
}
