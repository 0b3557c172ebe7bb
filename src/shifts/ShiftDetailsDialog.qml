pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts

// The details of one shift: its opening and closing (by whom, at what
// time, for how long), the money figures, each payment method's share and
// the drawer's movements. The stored closing figures of a closed shift (with its
// report's print), the live summary of an open one (with its close for a
// user who may). The state is the controller's details, made when a row
// is asked for; they go when the dialog closes.
Dialog {
    id: root
    objectName: "shiftDetailsDialog"
    required property ShiftController controller
    readonly property ShiftDetails details: controller ? controller.details : null
    readonly property color amber: "#FE9901"
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    // The close button was pressed; the page opens the close dialog.
    signal closeRequested()

    function money(amount) { return UiFormat.money(amount) }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(500, parent ? parent.width - 32 : 500)
    height: Math.min(implicitHeight, 700, parent ? parent.height - 32 : 700)
    padding: 24
    topPadding: 20

    onClosed: if (controller) controller.closeDetails()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                id: clockSquare
                width: 40
                height: 40
                radius: 10
                color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                Icon {
                    anchors.centerIn: parent
                    glyph: "\ue8b5"  // a clock
                    size: 22
                    color: AppTheme.readableInk(AppTheme.accentInk,
                                                Qt.tint(AppTheme.dialog, clockSquare.color), 3)
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        objectName: "shiftDetailsTitle"
                        text: qsTr("shift.details")
                        font.pixelSize: AppTheme.titleLargeSize
                        font.weight: Font.Bold
                    }
                    Rectangle {
                        objectName: "activePill"
                        visible: root.details ? root.details.isOpen : false
                        implicitWidth: pill.implicitWidth + 16
                        implicitHeight: pill.implicitHeight + 6
                        radius: height / 2
                        color: Qt.rgba(AppTheme.success.r, AppTheme.success.g, AppTheme.success.b, 0.15)
                        RowLayout {
                            id: pill
                            anchors.centerIn: parent
                            spacing: 6
                            Rectangle { width: 8; height: 8; radius: 4; color: AppTheme.success }
                            Label {
                                text: qsTr("shift.active")
                                color: AppTheme.success
                                font.pixelSize: AppTheme.bodySmallSize
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    objectName: "detailsTerminal"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: root.details ? root.details.posName : ""
                    color: AppTheme.grey
                }
            }
            ToolButton {
                objectName: "printShiftReport"
                visible: root.details ? !root.details.isOpen : false
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered
                ToolTip.text: qsTr("receipt.print_report")
                contentItem: Icon { glyph: "\ue8ad"; size: 22 }  // a printer
                onClicked: root.details.requestPrint()
            }
            ToolButton {
                objectName: "shiftDetailsCross"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        ScrollView {
            id: scroll
            objectName: "shiftDetailsBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: sections.implicitHeight
            // The scroll bar gets a lane of its own at the right, off the
            // figures' last digits.
            rightPadding: ScrollBar.vertical.width + 4
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: sections
                width: scroll.availableWidth
                spacing: 16
                visible: root.details !== null

                DetailsSection {
                    Layout.fillWidth: true
                    title: qsTr("shift.info")
                    InfoRow {
                        iconGlyph: Icons.person
                        label: qsTr("shift.opened_by")
                        value: root.details ? root.details.openedBy : ""
                    }
                    InfoRow {
                        iconGlyph: "\ue8b5"
                        label: qsTr("shift.opened_at")
                        value: root.details ? root.details.openedAtText : ""
                    }
                    InfoRow {
                        visible: root.details ? !root.details.isOpen : false
                        iconGlyph: Icons.person
                        label: qsTr("shift.closed_by")
                        value: root.details ? root.details.closedBy : ""
                    }
                    InfoRow {
                        visible: root.details ? !root.details.isOpen : false
                        iconGlyph: "\ue8b5"
                        label: qsTr("shift.closed_at")
                        value: root.details ? root.details.closedAtText : ""
                    }
                    InfoRow {
                        objectName: "detailsDuration"
                        iconGlyph: "\ue425"  // a timer
                        label: qsTr("shift.duration")
                        value: root.details ? root.details.durationText : ""
                    }
                }

                DetailsSection {
                    Layout.fillWidth: true
                    title: qsTr("shift.cash_summary")
                    InfoRow {
                        label: qsTr("shift.initial_cash")
                        value: root.details ? root.money(root.details.initialCash) : ""
                        valueColor: AppTheme.accentInk
                    }
                    InfoRow {
                        objectName: "detailsCashIn"
                        label: qsTr("shift.cash_in")
                        value: root.details ? root.money(root.details.cashIn) : ""
                        valueColor: AppTheme.success
                    }
                    InfoRow {
                        objectName: "detailsCashOut"
                        label: qsTr("shift.cash_out")
                        value: root.details ? root.money(root.details.cashOut) : ""
                        valueColor: AppTheme.error
                    }
                    InfoRow {
                        objectName: "detailsExpectedCash"
                        label: qsTr("shift.expected_cash")
                        value: root.details ? root.money(root.details.expectedCash) : ""
                        valueColor: root.amber
                    }
                    InfoRow {
                        objectName: "detailsActualCash"
                        visible: root.details ? !root.details.isOpen : false
                        label: qsTr("shift.actual_cash")
                        value: root.details ? root.money(root.details.actualCash) : ""
                        valueColor: AppTheme.accentInk
                    }
                    InfoRow {
                        objectName: "detailsDifference"
                        visible: root.details ? !root.details.isOpen : false
                        label: qsTr("shift.difference")
                        value: root.details ? root.details.differenceText : ""
                        valueColor: root.details && root.details.differenceBalanced ? AppTheme.success
                                                                                    : AppTheme.warning
                        highlighted: true
                    }
                    Rectangle {
                        objectName: "detailsNote"
                        visible: root.details ? !root.details.isOpen && root.details.closeNote !== "" : false
                        Layout.fillWidth: true
                        implicitHeight: note.implicitHeight + 20
                        radius: 8
                        color: Qt.rgba(AppTheme.warning.r, AppTheme.warning.g, AppTheme.warning.b, 0.1)
                        border.width: 1
                        border.color: Qt.rgba(AppTheme.warning.r, AppTheme.warning.g, AppTheme.warning.b, 0.4)
                        RowLayout {
                            id: note
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 8
                            Icon {
                                Layout.alignment: Qt.AlignTop
                                glyph: "\ue06f"  // a note
                                size: 18
                                color: AppTheme.warning
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    text: qsTr("shift.note")
                                    color: AppTheme.warning
                                    font.pixelSize: AppTheme.bodySmallSize
                                    font.weight: Font.DemiBold
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: root.details ? root.details.closeNote : ""
                                    wrapMode: Text.WordWrap
                                }
                            }
                        }
                    }
                }

                DetailsSection {
                    Layout.fillWidth: true
                    title: qsTr("shift.sales_summary")
                    InfoRow {
                        objectName: "detailsTotalSales"
                        label: qsTr("shift.total_sales")
                        value: root.details ? root.money(root.details.totalSales) : ""
                        valueColor: AppTheme.accentInk
                        highlighted: true
                    }
                    InfoRow {
                        objectName: "detailsSalesCount"
                        label: qsTr("shift.sales_count")
                        value: root.details ? root.details.salesCount : ""
                    }
                    InfoRow {
                        objectName: "detailsDiscounts"
                        visible: root.details ? root.details.totalDiscounts > 0 : false
                        label: qsTr("shift.total_discounts")
                        value: root.details ? root.money(root.details.totalDiscounts) : ""
                        valueColor: AppTheme.warning
                    }
                    InfoRow {
                        objectName: "detailsRefunds"
                        visible: root.details ? root.details.showRefunds : false
                        label: qsTr("shift.total_refunds")
                        value: root.details ? root.money(root.details.refundsTotal) : ""
                        valueColor: AppTheme.error
                    }
                    InfoRow {
                        objectName: "detailsNetSales"
                        visible: root.details ? root.details.showRefunds : false
                        label: qsTr("shift.net_sales")
                        value: root.details ? root.money(root.details.netSales) : ""
                        // In the colour of its sign: more given back than sold reads red.
                        valueColor: root.details && root.details.netSales < 0 ? AppTheme.error
                                                                              : AppTheme.success
                        highlighted: true
                    }
                }

                DetailsSection {
                    objectName: "detailsPayments"
                    visible: root.details ? root.details.payments.count > 0 : false
                    Layout.fillWidth: true
                    title: qsTr("shift.payment_summary")
                    Repeater {
                        model: root.details ? root.details.payments : null
                        InfoRow {
                            required property string name
                            required property real amount
                            label: name
                            value: root.money(amount)
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        text: qsTr("shift.cash_movements")
                        font.pixelSize: AppTheme.titleMediumSize
                        font.weight: Font.Bold
                    }
                    Item {
                        visible: root.details ? root.details.isLoading : false
                        Layout.fillWidth: true
                        Layout.preferredHeight: 100
                        LoadingSpinner {
                            anchors.centerIn: parent
                            size: 25
                        }
                    }
                    Rectangle {
                        objectName: "detailsMovements"
                        visible: root.details ? !root.details.isLoading : false
                        Layout.fillWidth: true
                        readonly property bool any: root.details ? root.details.cashMovements.count > 0 : false
                        implicitHeight: any ? movementRows.implicitHeight + 2 : 60
                        radius: 10
                        color: "transparent"
                        border.width: 1
                        border.color: root.lineColor
                        Label {
                            anchors.centerIn: parent
                            visible: !parent.any
                            text: qsTr("common.no_data")
                            color: AppTheme.grey
                        }
                        Column {
                            id: movementRows
                            x: 1
                            y: 1
                            width: parent.width - 2
                            Repeater {
                                model: root.details ? root.details.cashMovements : null
                                delegate: Column {
                                    id: move
                                    required property int index
                                    required property bool isCashIn
                                    required property real amount
                                    required property string comment
                                    required property string createdAtText
                                    readonly property color tint: isCashIn ? AppTheme.success : AppTheme.error
                                    width: movementRows.width
                                    Rectangle {
                                        visible: move.index > 0
                                        width: parent.width
                                        height: 1
                                        color: root.lineColor
                                    }
                                    RowLayout {
                                        width: parent.width
                                        height: Math.max(44, texts.implicitHeight + 16)
                                        spacing: 10
                                        Icon {
                                            Layout.leftMargin: 12
                                            glyph: move.isCashIn ? "\ue0b5" : "\ue0b2"
                                            size: 20
                                            color: move.tint
                                        }
                                        ColumnLayout {
                                            id: texts
                                            Layout.fillWidth: true
                                            spacing: 0
                                            Label {
                                                text: move.createdAtText
                                                color: AppTheme.grey
                                                font.pixelSize: AppTheme.bodySmallSize
                                            }
                                            Label {
                                                Layout.fillWidth: true
                                                visible: move.comment !== ""
                                                text: move.comment
                                                elide: Text.ElideRight
                                                maximumLineCount: 1
                                            }
                                        }
                                        Label {
                                            Layout.rightMargin: 12
                                            text: (move.isCashIn ? "+" : "-") + root.money(move.amount)
                                            color: move.tint
                                            font.weight: Font.Bold
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: root.details ? root.details.mayClose : false
            spacing: 12
            Rectangle {
                Layout.fillWidth: true
                height: 1
                color: root.lineColor
            }
            ActionButton {
                objectName: "detailsCloseShift"
                label: qsTr("shift.close")
                buttonColor: AppTheme.error
                pressAction: () => root.closeRequested()
            }
        }
    }
}
