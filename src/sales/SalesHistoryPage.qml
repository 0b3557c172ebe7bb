pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Sales
import Sorvanta.Spreadsheets

// The sales history: the status chips, the search and the export menu in
// the header, the sales below; each row opens its details, its partial or
// full refund and its reprint. The controller holds the state; the page
// only forwards.
Item {
    id: root
    objectName: "salesHistoryPage"
    required property SalesHistoryController controller

    // Below this width the status chips take a row of their own under the
    // header, so the search and the export menu stay in view.
    readonly property bool narrow: width < 1060

    component StatusChips: Row {
        spacing: 6
        Repeater {
            model: [-1, 0, 1, 2]
            FilterChip {
                required property int modelData
                // Two rows exist (header or own row): the one shown is named.
                objectName: visible ? "statusChip_" + (modelData + 1) : ""
                text: modelData < 0 ? qsTr("common.all")
                                    : qsTr(["sale.status_paid", "sale.status_refunded",
                                            "sale.status_partial_refund"][modelData])
                chosen: root.controller.statusFilter === modelData
                onClicked: root.controller.setStatusFilter(modelData)
            }
        }
    }

    component FilterChip: AbstractButton {
        id: chip
        property bool chosen: false
        readonly property color accent: "#0A5AFF"
        readonly property color fill: chosen ? Qt.rgba(accent.r, accent.g, accent.b, 15 / 255)
                                             : "transparent"
        implicitWidth: implicitContentWidth + 24
        implicitHeight: 34
        focusPolicy: Qt.NoFocus
        background: Rectangle {
            radius: 17
            color: chip.fill
            border.width: 1
            border.color: chip.chosen ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 40 / 255)
                                      : Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.45)
        }
        contentItem: Label {
            text: chip.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            // The accent readable on the chosen chip's tint.
            color: chip.chosen ? AppTheme.readableInk(
                                     AppTheme.accentInk,
                                     Qt.tint(AppTheme.pageBackground, chip.fill))
                               : AppTheme.grey
            font.weight: chip.chosen ? Font.DemiBold : Font.Normal
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("nav.sales_history")
            count: root.controller.countText

            StatusChips {
                visible: !root.narrow
            }
            SearchField {
                id: search
                objectName: "salesSearch"
                // Wide enough for the whole hint in either language.
                width: Math.min(360, Math.max(250, hintWidth.width + 60))
                hint: qsTr("sale.search_hint")
                TextMetrics {
                    id: hintWidth
                    text: search.hint
                    font: search.input.font
                }
                text: root.controller.searchQuery
                onEdited: (text) => { root.controller.searchQuery = text }
            }
            ExcelExportMenu {
                objectName: "salesExportMenu"
                visible: root.controller.canExport
                actions: root.controller.workbook
            }
        }

        StatusChips {
            visible: root.narrow
            Layout.leftMargin: 16
            Layout.topMargin: 12
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                objectName: "salesLoading"
                anchors.centerIn: parent
                visible: root.controller.isLoading && root.controller.sales.count === 0
                size: 25
            }
            EmptyState {
                objectName: "noSales"
                anchors.centerIn: parent
                visible: !root.controller.isLoading && root.controller.sales.count === 0
                iconGlyph: Icons.receipt
                message: qsTr("sale.no_sales")
            }
            SalesHistoryTable {
                objectName: "salesTable"
                anchors.fill: parent
                anchors.margins: 16
                visible: root.controller.sales.count > 0
                controller: root.controller
                onDetailsRequested: (row) => {
                    if (root.controller.openDetails(row)) detailsDialog.open()
                }
                onPartialRefundRequested: (row) => {
                    if (root.controller.openPartialRefund(row)) refundDialog.open()
                }
            }
        }
    }

    SaleDetailsDialog {
        id: detailsDialog
        controller: root.controller
    }
    PartialRefundDialog {
        id: refundDialog
        controller: root.controller
    }
}
