import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// Sells an item or service that is not in the catalogue: a name and a
// price (typed, or keyed on the keypad with 2 decimals). "Add" is enabled
// while the entry is valid and puts the line into the cart.
CounterDialog {
    id: root
    property InlineItemForm form

    maxWidth: 360
    shown: form !== null && form.isOpen
    onDismissed: form.closeForm()
    onOpened: nameField.input.forceActiveFocus()

    contentItem: ColumnLayout {
        objectName: "inlineItemDialog"
        spacing: 12

        RowLayout {
            spacing: 10
            Icon {
                glyph: "\ue146"  // add box
                size: 24
                color: AppTheme.accentInk
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.inline_item_title")
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
                wrapMode: Text.WordWrap
            }
        }
        Label {
            Layout.fillWidth: true
            text: qsTr("pos.inline_item_subtitle")
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            wrapMode: Text.WordWrap
        }
        LabeledTextField {
            id: nameField
            objectName: "inlineNameField"
            Layout.fillWidth: true
            label: qsTr("pos.inline_item_name")
            hint: qsTr("pos.inline_item_name")
            text: root.form ? root.form.name : ""
            onEdited: (text) => root.form.name = text
            onAccepted: priceField.input.forceActiveFocus()
        }
        LabeledTextField {
            id: priceField
            objectName: "inlinePriceField"
            Layout.fillWidth: true
            label: qsTr("pos.inline_item_price")
            hint: qsTr("pos.inline_item_price_hint")
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
            text: root.form ? root.form.priceText : ""
            onEdited: (text) => root.form.priceText = text
            onAccepted: root.form.requestSubmit()
        }
        NumericKeypad {
            objectName: "inlineKeypad"
            Layout.fillWidth: true
            keyHeight: 40
            decimals: root.form ? root.form.priceDecimals : 2
            onKeyPressed: (key) => root.form.pressKey(key)
            onBackspacePressed: root.form.backspace()
            onClearPressed: root.form.clearPrice()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12
            ActionButton {
                objectName: "inlineCancelButton"
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.form.closeForm()
            }
            ActionButton {
                objectName: "inlineAddButton"
                label: qsTr("common.add")
                pressAction: root.form && root.form.canAdd ? () => root.form.requestSubmit() : null
            }
        }
    }
}
