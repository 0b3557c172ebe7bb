pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Inventory

// The stock adjustment dialog for one product: the product and its
// current stock, the type chips (stock in, stock out, adjustment), the
// quantity with the new stock it gives, the reason and the notes. Its
// state lives in `form`, opened by the inventory controller; closing the
// dialog releases it, and the form closes the dialog once a save ran.
FormDialog {
    id: root
    objectName: "stockAdjustDialog"
    property StockAdjustForm form

    heading: qsTr("inventory.adjust")
    maxWidth: 420
    saving: form ? form.saving : false
    onSaveRequested: form.requestSubmit()
    onOpened: quantityField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    // The product and its stock as the page loaded it.
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: productColumn.implicitHeight + 24
        radius: 8
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, AppTheme.isDark ? 0.16 : 0.06)
        ColumnLayout {
            id: productColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            Label {
                objectName: "adjustProductName"
                Layout.fillWidth: true
                text: root.form ? root.form.productName : ""
                elide: Text.ElideRight
                font.weight: Font.Bold
                font.pixelSize: AppTheme.titleMediumSize
            }
            Label {
                objectName: "adjustCurrentStock"
                Layout.fillWidth: true
                text: qsTr("inventory.current_stock") + ": " + (root.form ? root.form.currentStockText : "")
                color: AppTheme.grey
                elide: Text.ElideRight
            }
        }
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("inventory.adjustment")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            // InventoryType: 0 stock in, 1 stock out, 2 adjustment.
            model: [0, 1, 2]
            ColoredFilterChip {
                required property int modelData
                objectName: "typeChip_" + modelData
                text: root.form ? root.form.typeLabels[modelData] : ""
                tone: modelData === 0 ? AppTheme.success : modelData === 1 ? AppTheme.error : AppTheme.primary
                selected: root.form !== null && root.form.type === modelData
                onClicked: root.form.type = modelData
            }
        }
    }

    // The quantity, and beside it the new stock while it holds text.
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 12
        LabeledTextField {
            id: quantityField
            objectName: "quantityField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: qsTr("inventory.quantity")
            text: root.form ? root.form.quantity.text : ""
            error: root.form ? root.form.quantity.error : ""
            inputMethodHints: root.form && root.form.fractional ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: root.form && root.form.fractional ? /[0-9]*[.,]?[0-9]*/ : /[0-9]*/
            }
            onEdited: text => root.form.quantity.text = text
            trailing: Label {
                objectName: "quantitySuffix"
                visible: text !== ""
                rightPadding: 8
                text: root.form ? root.form.unitSuffix : ""
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodyLargeSize
            }
        }
        Rectangle {
            objectName: "newStockPreview"
            visible: root.form !== null && root.form.showPreview
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 22
            implicitWidth: Math.max(110, previewColumn.implicitWidth + 24)
            implicitHeight: 48
            radius: 8
            color: Qt.rgba(AppTheme.success.r, AppTheme.success.g, AppTheme.success.b, AppTheme.isDark ? 0.2 : 0.1)
            border.width: 1
            border.color: Qt.rgba(AppTheme.success.r, AppTheme.success.g, AppTheme.success.b, 0.5)
            Column {
                id: previewColumn
                anchors.centerIn: parent
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("inventory.new_stock")
                    font.pixelSize: 11
                    color: AppTheme.grey
                }
                Label {
                    objectName: "newStockText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.form ? root.form.newStockText : ""
                    font.weight: Font.Bold
                    color: AppTheme.isDark ? Qt.lighter(AppTheme.success, 1.3) : AppTheme.success
                }
            }
        }
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("inventory.reason")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: reasons.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }
    ComboBox {
        id: reasons
        objectName: "reasonChoice"
        Layout.fillWidth: true
        focusPolicy: Qt.TabFocus
        implicitHeight: 48
        model: root.form ? root.form.reasonLabels : []
        currentIndex: root.form ? root.form.reason : 0
        onActivated: index => root.form.reason = index
        delegate: ItemDelegate {
            required property int index
            required property string modelData
            objectName: "reason_" + index
            width: reasons.width
            text: modelData
            highlighted: reasons.highlightedIndex === index
        }
        contentItem: Label {
            objectName: "reasonChoiceText"
            leftPadding: 12
            text: reasons.displayText
            font.pixelSize: AppTheme.bodyLargeSize
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: reasons.activeFocus ? 2 : 1
            border.color: reasons.activeFocus ? AppTheme.primary : AppTheme.grey
        }
    }

    Label {
        Layout.topMargin: 4
        text: qsTr("inventory.notes")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: notesArea.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }
    Rectangle {
        Layout.fillWidth: true
        // Two lines of text and the padding.
        implicitHeight: 2 * notesArea.font.pixelSize * 1.4 + 24
        radius: 4
        color: "transparent"
        border.width: notesArea.activeFocus ? 2 : 1
        border.color: notesArea.activeFocus ? AppTheme.primary : AppTheme.grey
        TextArea {
            id: notesArea
            objectName: "notesInput"
            anchors.fill: parent
            leftPadding: 12
            rightPadding: 12
            topPadding: 12
            bottomPadding: 12
            background: null
            wrapMode: TextEdit.Wrap
            color: AppTheme.text
            font.pixelSize: AppTheme.bodyLargeSize
            font.family: AppTheme.fontFamily
            selectByMouse: true
            text: root.form ? root.form.notes.text : ""
            onTextChanged: if (root.form && text !== root.form.notes.text) root.form.notes.text = text
        }
    }
}
