pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The payment dialog: the amount due, the payment method tiles, the amount
// received keyed on the keypad (the first key replaces the prefilled
// total) and the change; "complete" runs checkout. Once checkout gave the
// stored sale it turns into the sale-complete view: the sale's number,
// total and change, the receipt's print (as often as asked) and the next
// sale. It never closes on a tap outside; Escape closes the payment form
// only.
CounterDialog {
    id: root
    required property PosController controller
    readonly property PaymentForm form: controller.dialogs.payment
    readonly property bool completed: form.isCompleted

    maxWidth: completed ? 400 : 450
    shown: form.isOpen
    closePolicy: completed ? Popup.NoAutoClose : Popup.CloseOnEscape
    onDismissed: form.closeForm()
    onOpened: body.forceActiveFocus()

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    component AmountBox: Rectangle {
        id: box
        property string title
        property string amount
        property color tone: AppTheme.primary
        property real amountSize: 20
        implicitHeight: boxColumn.implicitHeight + 20
        radius: 12
        color: root.tint(box.tone, 0.08)
        ColumnLayout {
            id: boxColumn
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 2
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: box.title
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
            }
            Label {
                objectName: "amount"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: box.amount
                // Readable on the box's tint in either theme.
                color: AppTheme.readableInk(box.tone,
                                            Qt.tint(AppTheme.dialog, root.tint(box.tone, 0.08)))
                font.pixelSize: box.amountSize
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
            }
        }
    }

    contentItem: Item {
        id: body
        objectName: "paymentDialog"
        // Holds the keyboard while the dialog is up, so a scan cannot reach
        // the page under it; amounts come from the keypad only.
        focus: true
        implicitWidth: root.completed ? done.implicitWidth : pay.implicitWidth
        implicitHeight: root.completed ? done.implicitHeight : pay.implicitHeight

        // The payment form.
        ColumnLayout {
            id: pay
            objectName: "paymentForm"
            visible: !root.completed
            anchors.fill: parent
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: qsTr("pos.payment")
                    font.pixelSize: AppTheme.titleLargeSize
                    font.weight: Font.Bold
                }
                ToolButton {
                    objectName: "paymentCloseButton"
                    focusPolicy: Qt.NoFocus
                    contentItem: Icon { glyph: Icons.close; size: 22 }
                    onClicked: root.form.closeForm()
                }
            }
            AmountBox {
                objectName: "amountDueBox"
                Layout.fillWidth: true
                title: qsTr("pos.amount_due")
                amount: root.form.totalText
                amountSize: 30
            }
            Label {
                text: qsTr("pos.payment_method")
                font.pixelSize: AppTheme.bodyMediumSize
                font.weight: Font.DemiBold
            }
            Flow {
                objectName: "methodTiles"
                Layout.fillWidth: true
                visible: root.form.hasMethods
                spacing: 8
                Repeater {
                    model: root.form.methods
                    AbstractButton {
                        id: tile
                        required property int index
                        required property string name
                        required property string typeName
                        readonly property bool chosen: root.form.selectedRow === tile.index
                        objectName: "method_" + tile.index
                        width: 90
                        // Room for a name on two lines ("Cartão de / Débito").
                        height: 78
                        padding: 6
                        focusPolicy: Qt.NoFocus
                        onClicked: root.form.selectedRow = tile.index
                        contentItem: ColumnLayout {
                            spacing: 4
                            Icon {
                                Layout.alignment: Qt.AlignHCenter
                                glyph: tile.typeName === "cash" ? "\uef63"          // payments
                                       : tile.typeName === "card" ? "\ue870"        // credit card
                                       : "\ue850"                                   // wallet
                                size: 22
                                color: tile.chosen ? AppTheme.accentInk : AppTheme.grey
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: tile.name
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: tile.chosen ? AppTheme.accentInk : AppTheme.text
                                font.pixelSize: AppTheme.bodySmallSize
                                font.weight: tile.chosen ? Font.Bold : Font.Normal
                            }
                        }
                        background: Rectangle {
                            radius: 10
                            color: tile.chosen ? root.tint(AppTheme.primary, 0.1) : "transparent"
                            border.width: tile.chosen ? 2 : 1
                            border.color: tile.chosen ? AppTheme.primary : Qt.rgba(0.62, 0.62, 0.62, 0.4)
                        }
                    }
                }
            }
            Label {
                objectName: "noMethods"
                visible: !root.form.hasMethods
                text: qsTr("common.no_data")
                color: AppTheme.grey
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                AmountBox {
                    objectName: "receivedBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    title: qsTr("pos.amount_tendered")
                    amount: root.form.amountReceivedText
                    tone: AppTheme.text
                }
                AmountBox {
                    objectName: "changeBox"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    visible: root.form.showChange
                    title: qsTr("pos.change")
                    amount: root.form.changeText
                    tone: AppTheme.success
                }
            }
            NumericKeypad {
                objectName: "paymentKeypad"
                Layout.fillWidth: true
                keyHeight: 40
                decimals: 2
                onKeyPressed: (key) => root.form.pressKey(key)
                onBackspacePressed: root.form.backspace()
                onClearPressed: root.form.clearAmount()
            }
            ActionButton {
                objectName: "completeSaleButton"
                buttonHeight: 54
                iconGlyph: Icons.check
                label: qsTr("pos.complete_sale")
                busy: root.form.completing || root.controller.isProcessing
                pressAction: root.form.canComplete || busy ? () => root.form.requestComplete() : null
            }
        }

        // The sale-complete view.
        ColumnLayout {
            id: done
            objectName: "saleCompleteView"
            visible: root.completed
            anchors.fill: parent
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                width: 72
                height: 72
                radius: 36
                color: AppTheme.success
                Icon {
                    anchors.centerIn: parent
                    glyph: Icons.check
                    size: 44
                    color: "white"
                }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("pos.sale_complete")
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            Label {
                objectName: "saleNumber"
                Layout.alignment: Qt.AlignHCenter
                text: "#" + root.controller.lastSaleNumber
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodyLargeSize
            }
            AmountBox {
                objectName: "saleTotalBox"
                Layout.fillWidth: true
                title: qsTr("pos.total")
                amount: (UiFormat.revision, UiFormat.money(root.controller.lastSaleTotal))
                tone: AppTheme.text
                amountSize: 24
            }
            Rectangle {
                objectName: "completedChangeBox"
                visible: root.form.showCompletedChange
                Layout.fillWidth: true
                implicitHeight: 64
                radius: 12
                color: root.tint(AppTheme.success, 0.1)
                border.width: 1
                border.color: root.tint(AppTheme.success, 0.4)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    Label {
                        Layout.fillWidth: true
                        text: qsTr("pos.change")
                        color: AppTheme.success
                        font.pixelSize: AppTheme.titleMediumSize
                        font.weight: Font.DemiBold
                    }
                    Label {
                        objectName: "completedChange"
                        text: root.form.completedChangeText
                        color: AppTheme.success
                        font.pixelSize: 26
                        font.weight: Font.Bold
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12
                ActionButton {
                    objectName: "printReceiptButton"
                    Layout.preferredWidth: 1
                    outlined: true
                    iconGlyph: "\ue8ad"  // print
                    label: qsTr("pos.print_receipt")
                    busy: root.controller.isPrinting
                    busyText: qsTr("receipt.printing")
                    pressAction: () => root.controller.printLastSale()
                }
                ActionButton {
                    objectName: "newSaleButton"
                    Layout.preferredWidth: 1
                    label: qsTr("pos.new_sale_btn")
                    pressAction: () => root.controller.dialogs.newSale()
                }
            }
        }
    }
}
