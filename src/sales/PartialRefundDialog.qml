pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Sales

// Gives back part of a sale: each line with what is still refundable, a
// tick and a quantity for each, the amount to give back, and the refund.
// The state is the controller's partial refund form, made when a row asks
// for it; the dialog closes when the refund has ended.
Dialog {
    id: root
    objectName: "partialRefundDialog"
    required property SalesHistoryController controller
    readonly property PartialRefundForm form: controller ? controller.partialRefund : null
    readonly property color red: "#F44336"
    // Loaded, with something left to give back.
    readonly property bool showLines: form ? !form.isLoading && !form.fullyRefunded : false
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(500, parent ? parent.width - 32 : 500)
    height: Math.min(600, parent ? parent.height - 32 : 600)
    padding: 20

    onClosed: if (controller) controller.closePartialRefund()

    Connections {
        target: root.form
        function onCloseRequested() { root.close() }
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    contentItem: ColumnLayout {
        objectName: "partialRefundBody"
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("sale.partial_refund") + " - #" + (root.form ? root.form.saleNumber : "")
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
            ToolButton {
                objectName: "refundCloseButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22; color: AppTheme.grey }
                onClicked: root.close()
            }
        }
        Label {
            text: qsTr("sale.select_items")
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
        }

        LoadingSpinner {
            Layout.alignment: Qt.AlignHCenter
            visible: root.form ? root.form.isLoading : true
        }
        Label {
            objectName: "fullyRefundedNotice"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.form ? root.form.fullyRefunded : false
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: qsTr("sale.fully_refunded")
            color: AppTheme.grey
        }

        ListView {
            objectName: "refundLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.showLines
            clip: true
            model: root.form ? root.form.lines : null
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: Item {
                id: refundLine
                required property int index
                required property string itemName
                required property int refundable
                required property bool selectable
                required property bool selected
                required property int quantity
                required property string detailText
                required property bool canDecrease
                required property bool canIncrease
                width: ListView.view.width
                height: 60
                opacity: selectable ? 1 : 0.4

                Rectangle {
                    visible: refundLine.index > 0
                    width: parent.width
                    height: 1
                    color: root.lineColor
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.rightMargin: 4
                    spacing: 6
                    Icon {
                        visible: !refundLine.selectable
                        Layout.preferredWidth: 40
                        glyph: Icons.check
                        size: 20
                        color: AppTheme.success
                        horizontalAlignment: Text.AlignHCenter
                    }
                    CheckBox {
                        objectName: "refundTick_" + refundLine.index
                        visible: refundLine.selectable
                        checked: refundLine.selected
                        onToggled: root.form.setSelected(refundLine.index, checked)
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            spacing: 6
                            Label {
                                Layout.fillWidth: true
                                text: refundLine.itemName
                                font.weight: Font.DemiBold
                                font.strikeout: !refundLine.selectable
                                elide: Text.ElideRight
                            }
                            Label {
                                visible: !refundLine.selectable
                                text: qsTr("sale.status_refunded")
                                color: AppTheme.grey
                                font.pixelSize: AppTheme.bodySmallSize
                            }
                        }
                        Label {
                            objectName: "refundDetail_" + refundLine.index
                            visible: refundLine.selected
                            text: refundLine.detailText
                            color: root.red
                            font.pixelSize: AppTheme.bodySmallSize
                        }
                    }
                    Rectangle {
                        visible: refundLine.selected && refundLine.refundable > 1
                        implicitWidth: stepper.implicitWidth + 4
                        implicitHeight: 34
                        radius: 8
                        color: "transparent"
                        border.width: 1
                        border.color: root.lineColor
                        Row {
                            id: stepper
                            anchors.centerIn: parent
                            ToolButton {
                                objectName: "refundMinus_" + refundLine.index
                                width: 30
                                height: 30
                                enabled: refundLine.canDecrease
                                focusPolicy: Qt.NoFocus
                                text: "\u2212"
                                onClicked: root.form.decrease(refundLine.index)
                            }
                            Label {
                                objectName: "refundQuantity_" + refundLine.index
                                width: 26
                                height: 30
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: refundLine.quantity
                                font.weight: Font.Bold
                            }
                            ToolButton {
                                objectName: "refundPlus_" + refundLine.index
                                width: 30
                                height: 30
                                enabled: refundLine.canIncrease
                                focusPolicy: Qt.NoFocus
                                text: "+"
                                onClicked: root.form.increase(refundLine.index)
                            }
                        }
                    }
                    Label {
                        objectName: "refundLeft_" + refundLine.index
                        text: "/ " + refundLine.refundable
                        color: AppTheme.grey
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: root.showLines
            implicitHeight: totalBox.implicitHeight + 24
            radius: 10
            color: Qt.rgba(root.red.r, root.red.g, root.red.b, (AppTheme.isDark ? 20 : 10) / 255)
            ColumnLayout {
                id: totalBox
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: 14
                anchors.rightMargin: 14
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: qsTr("sale.refund_total")
                        font.weight: Font.Bold
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "refundTotal"
                        text: root.form ? root.form.refundTotalText : ""
                        color: AppTheme.isDark ? Qt.lighter(root.red, 1.3) : root.red
                        font.weight: Font.Bold
                    }
                }
                // What the sale's discount or tax takes off the ticked lines.
                Label {
                    objectName: "refundShare"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: root.form ? root.form.shareText : ""
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodySmallSize
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: root.showLines
            spacing: 12
            ActionButton {
                objectName: "refundCancelButton"
                Layout.fillWidth: true
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.close()
            }
            ActionButton {
                objectName: "refundConfirmButton"
                Layout.fillWidth: true
                buttonColor: root.red
                label: qsTr("sale.refund")
                busy: root.form ? root.form.isProcessing : false
                pressAction: root.form && root.form.hasSelection ? () => root.form.confirm() : null
            }
        }
    }
}
