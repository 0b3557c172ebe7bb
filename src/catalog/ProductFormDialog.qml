pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Catalog

// The product editor, for a new product or the one being edited: name,
// category and how it is sold, prices, codes, stock tracking (and the
// opening stock of a new product), its picture or colour on the counter's
// grid, availability, favourite and description. Its state lives in the
// products controller's form; the form closes the dialog once a save was
// attempted.
FormDialog {
    id: root
    objectName: "productFormDialog"
    property ProductsController products
    readonly property ProductForm form: products ? products.form : null

    heading: form && form.editing ? qsTr("product.edit") : qsTr("product.create")
    saving: form ? form.saving : false
    maxWidth: 520
    maxHeight: 700
    onSaveRequested: form.requestSubmit()
    onOpened: if (form && !form.editing) nameField.input.forceActiveFocus()
    onClosed: if (form) form.closeForm()

    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    // A labelled text box for an amount, with the form's affixes.
    component AmountField: ColumnLayout {
        id: amount
        property string label
        property string hint
        property FormField field
        property string prefix
        property string suffix
        property string inputName
        property var pattern: /[0-9.,]*/
        spacing: 6
        FontMetrics {
            id: amountErrorLine
            font.pixelSize: AppTheme.bodySmallSize
        }
        Label {
            text: amount.label
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
            color: amountInput.activeFocus ? AppTheme.accentInk : AppTheme.grey
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 48
            radius: 4
            color: "transparent"
            border.width: amountInput.activeFocus ? 2 : 1
            border.color: amount.field && amount.field.error !== ""
                          ? AppTheme.error : (amountInput.activeFocus ? AppTheme.primary : AppTheme.grey)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 0
                Label {
                    visible: text !== ""
                    text: amount.prefix
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
                TextInput {
                    id: amountInput
                    objectName: amount.inputName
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
                    validator: RegularExpressionValidator { regularExpression: amount.pattern }
                    text: amount.field ? amount.field.text : ""
                    onTextEdited: amount.field.text = text
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: amountInput.text === ""
                        text: amount.hint
                        color: AppTheme.grey
                        font: amountInput.font
                    }
                }
                Label {
                    visible: text !== ""
                    text: amount.suffix
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
            }
            TapHandler { onTapped: amountInput.forceActiveFocus() }
        }
        // The message's line stays reserved while there is none, so the
        // fields below keep their place.
        Label {
            Layout.fillWidth: true
            Layout.minimumHeight: amountErrorLine.height
            text: amount.field ? amount.field.error : ""
            color: AppTheme.error
            font.pixelSize: AppTheme.bodySmallSize
            wrapMode: Text.WordWrap
        }
    }

    component PickerLabel: Label {
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }

    component SwitchLine: RowLayout {
        id: line
        property string label
        property string glyph
        property color activeColor
        property bool checked
        property string switchName
        signal toggled(bool on)
        Layout.fillWidth: true
        spacing: 10
        Icon {
            glyph: line.glyph
            size: 22
            color: line.checked ? line.activeColor : AppTheme.grey
        }
        Label {
            Layout.fillWidth: true
            text: line.label
            font.pixelSize: AppTheme.bodyLargeSize
        }
        Switch {
            objectName: line.switchName
            focusPolicy: Qt.NoFocus
            checked: line.checked
            onToggled: {
                line.toggled(checked)
                checked = Qt.binding(() => line.checked)
            }
        }
    }

    LabeledTextField {
        id: nameField
        objectName: "productNameField"
        Layout.fillWidth: true
        label: qsTr("product.name")
        hint: qsTr("product.name_hint")
        reserveErrorRoom: true
        text: root.form ? root.form.name.text : ""
        error: root.form ? root.form.name.error : ""
        onEdited: text => root.form.name.text = text
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 6
            PickerLabel { text: qsTr("product.category") }
            ComboBox {
                id: categoryCombo
                Layout.fillWidth: true
                implicitHeight: 48
                objectName: "categoryPicker"
                model: root.products ? root.products.categoryChoices : null
                textRole: "name"
                valueRole: "categoryId"
                currentIndex: root.form && root.products
                              ? root.products.categoryChoices.rowOf(root.form.categoryId) : 0
                delegate: ItemDelegate {
                    required property int index
                    required property string name
                    width: ListView.view ? ListView.view.width : 200
                    objectName: "categoryChoice_" + index
                    text: name
                }
                onActivated: index => root.form.categoryId =
                             root.products.categoryChoices.value(index, "categoryId")
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 6
            PickerLabel { text: qsTr("product.sold_by") }
            ComboBox {
                id: soldByCombo
                Layout.fillWidth: true
                implicitHeight: 48
                objectName: "soldByPicker"
                model: root.form ? root.form.soldByChoices : null
                textRole: "labelKey"
                displayText: qsTr(soldByCombo.currentText)
                currentIndex: root.form ? root.form.soldBy : 0
                delegate: ItemDelegate {
                    required property int index
                    required property string labelKey
                    width: ListView.view ? ListView.view.width : 200
                    objectName: "soldByChoice_" + index
                    text: qsTr(labelKey)
                }
                onActivated: index => root.form.soldBy = index
            }
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: root.form && root.form.fractional
        spacing: 6
        PickerLabel { text: qsTr("product.unit") }
        ComboBox {
            id: unitCombo
            Layout.fillWidth: true
            implicitHeight: 48
            objectName: "unitPicker"
            model: root.form ? root.form.unitChoices : null
            textRole: "labelKey"
            displayText: qsTr(unitCombo.currentText)
            currentIndex: root.form ? root.form.unit : 0
            delegate: ItemDelegate {
                required property int index
                required property string labelKey
                width: ListView.view ? ListView.view.width : 200
                objectName: "unitChoice_" + index
                text: qsTr(labelKey)
            }
            onActivated: index => root.form.unit = index
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AmountField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            objectName: "priceField"
            inputName: "priceInput"
            // A minus reaches the form, whose check refuses it.
            pattern: /[-0-9.,]*/
            label: qsTr("product.price")
            hint: qsTr("product.price_hint")
            field: root.form ? root.form.price : null
            prefix: root.form ? root.form.amountPrefix : ""
            suffix: root.form ? root.form.amountSuffix : ""
        }
        AmountField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            objectName: "costField"
            inputName: "costInput"
            label: qsTr("product.cost")
            hint: qsTr("product.cost_hint")
            field: root.form ? root.form.cost : null
            prefix: root.form ? root.form.amountPrefix : ""
            suffix: root.form ? root.form.amountSuffix : ""
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        // The barcode's hint is the longer one: its box takes two thirds.
        LabeledTextField {
            objectName: "barcodeField"
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            label: qsTr("product.barcode")
            hint: qsTr("product.barcode_hint")
            text: root.form ? root.form.barcode.text : ""
            onEdited: text => root.form.barcode.text = text
        }
        LabeledTextField {
            objectName: "skuField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("product.sku")
            hint: qsTr("product.sku_hint")
            text: root.form ? root.form.sku.text : ""
            onEdited: text => root.form.sku.text = text
        }
    }
    // The other products that carry the typed barcode. Its line is kept
    // while empty, so the fields below do not move when it comes or goes.
    RowLayout {
        objectName: "barcodeWarning"
        Layout.fillWidth: true
        spacing: 6
        opacity: root.form && root.form.barcodeWarning !== "" ? 1 : 0
        Icon { glyph: Icons.warning; size: 16; color: AppTheme.warning }
        Label {
            objectName: "barcodeWarningText"
            Layout.fillWidth: true
            text: root.form ? root.form.barcodeWarning : ""
            font.pixelSize: AppTheme.bodySmallSize
            elide: Text.ElideRight
        }
    }

    FormSectionHeader {
        Layout.fillWidth: true
        Layout.topMargin: 4
        iconGlyph: "\ue1a1"
        title: qsTr("inventory.title")
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        SwitchLine {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            switchName: "trackStockSwitch"
            label: qsTr("product.track_stock")
            glyph: "\ue8ef"
            activeColor: AppTheme.accentInk
            checked: root.form ? root.form.trackStock : true
            onToggled: on => root.form.trackStock = on
        }
        AmountField {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            objectName: "stockField"
            inputName: "stockInput"
            visible: root.form && root.form.showsStock
            label: qsTr("product.stock")
            hint: "0"
            field: root.form ? root.form.stock : null
            suffix: root.form ? root.form.stockSuffix : ""
            pattern: root.form && root.form.fractional ? /^\d*[.,]?\d*/ : /[0-9]*/
        }
    }

    FormSectionHeader {
        Layout.fillWidth: true
        Layout.topMargin: 4
        iconGlyph: "\ue40a"
        title: qsTr("product.representation_pos")
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 16
        AbstractButton {
            id: imageTile
            objectName: "imageTile"
            Layout.preferredWidth: 80
            Layout.preferredHeight: 80
            Layout.alignment: Qt.AlignTop
            focusPolicy: Qt.NoFocus
            onClicked: {
                if (root.form.hasImage)
                    imageSheet.open()
                else
                    cropDialog.pickAndCropImage(qsTr("product.image"))
            }
            readonly property color tone: root.form && root.form.hasColor
                                          ? root.form.color : AppTheme.primary
            background: Rectangle {
                radius: 12
                clip: true
                color: root.form && root.form.hasColor
                       ? imageTile.tone
                       : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                Image {
                    objectName: "imageTilePicture"
                    anchors.fill: parent
                    visible: root.form && root.form.hasImage
                    source: root.form && root.form.hasImage ? root.form.imageUrl : ""
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 160
                    sourceSize.height: 160
                    cache: false
                }
            }
            contentItem: Item {
                Column {
                    anchors.centerIn: parent
                    visible: !(root.form && root.form.hasImage)
                    spacing: 2
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        glyph: "\ue3f4"
                        size: 26
                        color: root.form && root.form.hasColor ? "white" : AppTheme.accentInk
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("product.image")
                        font.pixelSize: 11
                        color: root.form && root.form.hasColor ? "white" : AppTheme.accentInk
                    }
                }
                Rectangle {
                    visible: root.form && root.form.hasImage
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: -4
                    width: 24
                    height: 24
                    radius: 12
                    color: AppTheme.primary
                    Icon { anchors.centerIn: parent; glyph: "\ue3c9"; size: 14; color: "white" }
                }
            }
        }
        ColorSwatches {
            objectName: "productSwatches"
            Layout.fillWidth: true
            palette: root.form ? root.form.palette : null
            swatchSize: 35
            offersNone: true
            noneChosen: root.form ? !root.form.hasColor : true
            onColorTapped: value => root.form.chooseColor(value)
            onNoneTapped: root.form.clearColor()
        }
    }

    SwitchLine {
        switchName: "availableSwitch"
        label: qsTr("product.is_available_for_sale")
        glyph: "\ue86c"
        activeColor: AppTheme.success
        checked: root.form ? root.form.isActive : true
        onToggled: on => root.form.isActive = on
    }
    SwitchLine {
        switchName: "favoriteSwitch"
        label: qsTr("product.is_favorite")
        glyph: "\ue838"
        activeColor: "#FFC107"
        checked: root.form ? root.form.isFavorite : false
        onToggled: on => root.form.isFavorite = on
    }

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 6
        Label {
            text: qsTr("product.description")
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
            color: descriptionInput.activeFocus ? AppTheme.accentInk : AppTheme.grey
        }
        TextArea {
            id: descriptionInput
            objectName: "descriptionField"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            wrapMode: TextEdit.Wrap
            placeholderText: qsTr("product.description_hint")
            text: root.form ? root.form.description.text : ""
            onTextChanged: if (root.form && text !== root.form.description.text) root.form.description.text = text
        }
    }

    // "Change" or "Remove" for a product that has a picture.
    Drawer {
        id: imageSheet
        objectName: "imageSheet"
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        width: parent ? parent.width : 400
        height: sheetColumn.implicitHeight + 16
        background: Rectangle { color: AppTheme.dialog; radius: 12 }
        Column {
            id: sheetColumn
            anchors.fill: parent
            anchors.topMargin: 8
            ItemDelegate {
                objectName: "changeImageButton"
                width: parent.width
                text: qsTr("product.change_image")
                icon.color: AppTheme.primary
                onClicked: {
                    imageSheet.close()
                    cropDialog.pickAndCropImage(qsTr("product.image"))
                }
            }
            ItemDelegate {
                objectName: "removeImageButton"
                width: parent.width
                contentItem: Label { text: qsTr("product.remove_image"); color: AppTheme.error }
                onClicked: {
                    imageSheet.close()
                    root.form.removeImage()
                }
            }
        }
    }

    CropImageDialog {
        id: cropDialog
        onFinished: path => { if (path !== "" && root.visible) root.form.setImage(path) }
    }
}
