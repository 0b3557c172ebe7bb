pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The cart beside the catalogue: its header with the quantity count and
// the clear button, the lines, and, while it holds lines, the totals with
// the discount and tax rows and the charge button. Once checkout stored
// the sale, the lines and the discount are locked and a notice says why
// (charge finishes that sale; clear starts the next one).
Rectangle {
    id: root
    objectName: "cartPanel"
    required property PosController controller
    readonly property bool empty: controller.cart.count === 0
    readonly property bool locked: controller.saleStored
    readonly property color dividerColor: Qt.rgba(0.62, 0.62, 0.62, 0.25)
    // The accent as text on the notice's tint, readable in either theme.
    readonly property color noticeInk: AppTheme.readableInk(
        AppTheme.primary, Qt.tint(color, Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                  AppTheme.primary.b, 0.1)), 4.6)

    color: AppTheme.isDark ? "#1B2A47" : "white"

    Rectangle {
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: root.dividerColor
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 1
        spacing: 0

        // The title and, beside it while both fit, the customer control and
        // the clear button; in a narrow cart those go under the title, so
        // the title is never cut short.
        GridLayout {
            id: header
            readonly property bool oneRow:
                titleRow.implicitWidth + controls.implicitWidth + columnSpacing <= width
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.bottomMargin: oneRow ? 0 : 6
            columns: oneRow ? 2 : 1
            columnSpacing: 8
            rowSpacing: 0

            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                Layout.preferredHeight: header.oneRow ? 56 : 48
                spacing: 8
                Icon {
                    glyph: Icons.shoppingCart
                    size: 20
                    color: AppTheme.accentInk
                }
                Label {
                    objectName: "cartTitle"
                    Layout.fillWidth: true
                    text: qsTr("pos.cart") + " (" + root.controller.cartCount + ")"
                    font.pixelSize: AppTheme.titleMediumSize
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
            RowLayout {
                id: controls
                Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                spacing: 8
                // The customer control: "Add Customer" opens the picker; with a
                // customer, a chip with the name (a tap opens the picker again)
                // and a mark that detaches the customer.
                Button {
                    id: addCustomer
                    objectName: "addCustomerButton"
                    visible: !root.controller.hasCustomer
                    flat: true
                    focusPolicy: Qt.NoFocus
                    text: qsTr("pos.add_customer")
                    onClicked: root.controller.openCustomerPicker()
                    contentItem: Label {
                        text: addCustomer.text
                        color: AppTheme.accentInk
                        font.pixelSize: AppTheme.bodyMediumSize
                        font.weight: Font.DemiBold
                    }
                }
                Rectangle {
                    id: customerChip
                    objectName: "customerChip"
                    visible: root.controller.hasCustomer
                    implicitWidth: chipRow.implicitWidth + 16
                    implicitHeight: 32
                    radius: 16
                    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                    Row {
                        id: chipRow
                        anchors.centerIn: parent
                        spacing: 4
                        // The name opens the picker again; the mark detaches.
                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            TapHandler { onTapped: root.controller.openCustomerPicker() }
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                glyph: Icons.person
                                size: 16
                                color: AppTheme.accentInk
                            }
                            Label {
                                objectName: "customerChipName"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 100)
                                text: root.controller.customerName
                                elide: Text.ElideRight
                                color: root.noticeInk
                                font.pixelSize: AppTheme.bodySmallSize
                                font.weight: Font.DemiBold
                            }
                        }
                        ToolButton {
                            objectName: "clearCustomerButton"
                            anchors.verticalCenter: parent.verticalCenter
                            width: 24
                            height: 24
                            padding: 0
                            focusPolicy: Qt.NoFocus
                            contentItem: Icon {
                                glyph: Icons.close
                                size: 14
                                color: AppTheme.accentInk
                            }
                            onClicked: root.controller.clearCustomer()
                        }
                    }
                }
                Button {
                    id: clearButton
                    objectName: "clearCartButton"
                    visible: !root.empty
                    flat: true
                    focusPolicy: Qt.NoFocus
                    text: qsTr("pos.clear_cart")
                    onClicked: root.controller.requestClearCart()
                    contentItem: Label {
                        text: clearButton.text
                        color: AppTheme.error
                        font.pixelSize: AppTheme.bodyMediumSize
                        font.weight: Font.DemiBold
                    }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: root.dividerColor
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                objectName: "cartEmpty"
                visible: root.empty
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 8
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.shoppingCart
                    size: 64
                    color: Qt.rgba(0.62, 0.62, 0.62, 0.6)
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("pos.cart_empty")
                    font.pixelSize: AppTheme.titleMediumSize
                    font.weight: Font.DemiBold
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: qsTr("pos.cart_empty_desc")
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodySmallSize
                }
            }

            ListView {
                id: lines
                objectName: "cartLines"
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 12
                visible: !root.empty
                clip: true
                model: root.controller.cart
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                // A line just added is brought into view.
                onCountChanged: lines.positionViewAtEnd()
                delegate: CartLineTile {
                    id: line
                    required property int index
                    required property string lineId
                    objectName: "cartLine_" + line.index
                    width: lines.width
                    locked: root.locked
                    onQuantityRequested: (quantity) => root.controller.setLineQuantity(line.index, quantity)
                    onRemoveRequested: root.controller.removeLine(line.index)
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: root.dividerColor
                    }
                }
            }
        }

        // The totals.
        ColumnLayout {
            objectName: "cartTotals"
            visible: !root.empty
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            spacing: 6

            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                Layout.bottomMargin: 6
                color: root.dividerColor
            }
            CartTotalRow {
                objectName: "subtotalRow"
                Layout.fillWidth: true
                label: qsTr("pos.subtotal")
                amount: root.controller.subtotal
            }
            // The cart discount: its label with a close mark, the amount in green.
            RowLayout {
                objectName: "discountRow"
                Layout.fillWidth: true
                visible: root.controller.itemDiscountTotal + root.controller.cartDiscount > 0
                spacing: 4
                Label {
                    objectName: "discountLabel"
                    Layout.fillWidth: Layout.preferredWidth > width
                    text: root.controller.discountPresetLabel !== "" ? root.controller.discountPresetLabel
                                                                     : qsTr("pos.discount")
                    color: AppTheme.success
                    font.pixelSize: AppTheme.bodyMediumSize
                    elide: Text.ElideRight
                }
                AbstractButton {
                    objectName: "removeDiscountButton"
                    visible: !root.locked
                    focusPolicy: Qt.NoFocus
                    implicitWidth: 22
                    implicitHeight: 22
                    onClicked: root.controller.clearDiscount()
                    contentItem: Icon {
                        glyph: Icons.close
                        size: 14
                        color: AppTheme.success
                    }
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "discountAmount"
                    text: "-" + (UiFormat.revision, UiFormat.money(root.controller.itemDiscountTotal
                                                                   + root.controller.cartDiscount))
                    color: AppTheme.success
                    font.pixelSize: AppTheme.bodyMediumSize
                }
            }
            CartTotalRow {
                objectName: "taxRow"
                Layout.fillWidth: true
                visible: root.controller.taxTotal > 0
                label: qsTr("pos.tax") + " (" + root.controller.taxName + ")"
                amount: root.controller.taxTotal
            }
            AbstractButton {
                objectName: "addDiscountButton"
                visible: !root.controller.hasDiscount && !root.locked
                focusPolicy: Qt.NoFocus
                onClicked: root.controller.dialogs.openDiscount()
                contentItem: RowLayout {
                    spacing: 6
                    Icon {
                        glyph: "\ueb58"  // percent
                        size: 16
                        color: AppTheme.accentInk
                    }
                    Label {
                        text: qsTr("pos.add_discount")
                        color: AppTheme.accentInk
                        font.pixelSize: AppTheme.bodyMediumSize
                        font.weight: Font.DemiBold
                    }
                }
                background: Item {}
            }
            // Why nothing above changes any more.
            Rectangle {
                objectName: "saleLockedNotice"
                visible: root.locked
                Layout.fillWidth: true
                Layout.topMargin: 4
                implicitHeight: lockedText.implicitHeight + 16
                radius: 8
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                border.width: 1
                border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.35)
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 8
                    Icon {
                        Layout.alignment: Qt.AlignTop
                        glyph: Icons.lock
                        size: 16
                        color: root.noticeInk
                    }
                    Label {
                        id: lockedText
                        objectName: "saleLockedText"
                        Layout.fillWidth: true
                        text: qsTr("pos.sale_locked")
                        color: root.noticeInk
                        font.pixelSize: AppTheme.bodySmallSize
                        wrapMode: Text.WordWrap
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                color: root.dividerColor
            }
            CartTotalRow {
                objectName: "totalRow"
                Layout.fillWidth: true
                label: qsTr("pos.total")
                amount: root.controller.total
                bold: true
                fontSize: 20
            }
            ActionButton {
                objectName: "chargeButton"
                Layout.topMargin: 6
                buttonHeight: 54
                label: qsTr("pos.charge") + "  " + (UiFormat.revision, UiFormat.money(root.controller.total))
                pressAction: () => root.controller.dialogs.openPayment()
            }
        }
    }
}
