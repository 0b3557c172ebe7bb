pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Sales

// One sale as stored: number, date, cashier, status, customer, its lines,
// its cart discount and tax, payments and total, and the cash received
// and change. Its one action
// prints the receipt again (never opening the drawer); printing leaves the
// dialog open. The details go when it closes.
Dialog {
    id: root
    objectName: "saleDetailsDialog"
    required property SalesHistoryController controller
    readonly property SaleDetails details: controller ? controller.details : null
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(480, parent ? parent.width - 32 : 480)
    height: Math.min(600, parent ? parent.height - 32 : 600)
    padding: 20

    onClosed: if (controller) controller.closeDetails()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    component InfoLine: RowLayout {
        id: info
        property string label
        property string value
        Layout.fillWidth: true
        Label {
            text: info.label
            color: AppTheme.grey
        }
        Item { Layout.fillWidth: true }
        Label {
            text: info.value
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.maximumWidth: 260
        }
    }

    contentItem: ColumnLayout {
        objectName: "saleDetailsBody"
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("sale.details")
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "detailsPrintButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: "\ue8ad"; size: 22; color: AppTheme.accentInk }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("receipt.print")
                onClicked: root.controller.printDetails()
            }
            ToolButton {
                objectName: "detailsCloseButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22; color: AppTheme.grey }
                onClicked: root.close()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: childrenRect.height + 24
            radius: 10
            color: AppTheme.isDark ? "#1B2A47" : "#F5F5F5"
            ColumnLayout {
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 6
                InfoLine {
                    objectName: "detailsNumber"
                    label: qsTr("sale.number")
                    value: root.details ? "#" + root.details.saleNumber : ""
                }
                InfoLine {
                    label: qsTr("sale.date")
                    value: root.details ? root.details.dateText : ""
                }
                InfoLine {
                    label: qsTr("sale.cashier")
                    value: root.details ? root.details.userName : ""
                }
                InfoLine {
                    objectName: "detailsStatus"
                    label: qsTr("sale.status")
                    value: root.details ? qsTr(root.details.statusKey) : ""
                }
                InfoLine {
                    objectName: "detailsRefundOf"
                    visible: root.details ? root.details.refundOf !== "" : false
                    label: qsTr("sale.original_sale")
                    value: root.details ? "#" + root.details.refundOf : ""
                }
                InfoLine {
                    visible: root.details ? root.details.customerName !== "" : false
                    label: qsTr("customer.single")
                    value: root.details ? root.details.customerName : ""
                }
            }
        }

        ListView {
            objectName: "detailsLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 60
            clip: true
            model: root.details ? root.details.lines : null
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: saleLine
                required property int index
                required property string itemName
                required property string quantityText
                required property string amountText
                width: ListView.view.width
                height: 52
                Rectangle {
                    visible: saleLine.index > 0
                    width: parent.width
                    height: 1
                    color: root.lineColor
                }
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: amount.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: saleLine.itemName
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Label {
                        objectName: "lineQuantity_" + saleLine.index
                        text: saleLine.quantityText
                        color: AppTheme.grey
                        font.pixelSize: AppTheme.bodySmallSize
                    }
                }
                Label {
                    id: amount
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: saleLine.amountText
                    font.weight: Font.Bold
                }
            }
        }

        // The cart discount and the tax: the lines and these rows add up to
        // the total.
        Repeater {
            model: root.details ? root.details.adjustments : null
            RowLayout {
                id: adjustment
                required property string labelKey
                required property string amountText
                objectName: "detailsAdjustment_" + labelKey
                Layout.fillWidth: true
                Label { text: qsTr(adjustment.labelKey); color: AppTheme.grey }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "adjustmentAmount"
                    text: adjustment.amountText
                    font.weight: Font.DemiBold
                }
            }
        }
        Rectangle {
            visible: root.details ? root.details.payments.count > 0 : false
            Layout.fillWidth: true
            height: 1
            color: root.lineColor
        }
        Repeater {
            model: root.details ? root.details.payments : null
            RowLayout {
                id: payment
                required property string name
                required property string amountText
                Layout.fillWidth: true
                Label { text: payment.name; color: AppTheme.grey }
                Item { Layout.fillWidth: true }
                Label { text: payment.amountText }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            height: 1
            color: root.lineColor
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: qsTr("sale.total")
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
            Item { Layout.fillWidth: true }
            Label {
                objectName: "detailsTotal"
                text: root.details ? root.details.totalText : ""
                color: AppTheme.isDark ? Qt.lighter("#0A5AFF", 1.5) : "#0A5AFF"
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
        }
        RowLayout {
            visible: root.details ? root.details.receivedText !== "" : false
            Layout.fillWidth: true
            Label { text: qsTr("pos.amount_tendered"); color: AppTheme.grey }
            Item { Layout.fillWidth: true }
            Label { text: root.details ? root.details.receivedText : "" }
        }
        RowLayout {
            visible: root.details ? root.details.changeText !== "" : false
            Layout.fillWidth: true
            Label { text: qsTr("pos.change"); color: AppTheme.success }
            Item { Layout.fillWidth: true }
            Label { text: root.details ? root.details.changeText : ""; color: AppTheme.success }
        }
    }
}
