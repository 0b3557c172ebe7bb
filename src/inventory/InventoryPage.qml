pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Inventory

// The inventory page of the main layout: the search, the three summary
// cards, and the table of tracked products with the stock adjustment and
// the movement history of each.
Item {
    id: root
    objectName: "inventoryPage"
    // Registered by the main layout; this page shows it.
    required property InventoryController controller
    readonly property InventoryController inventory: controller
    // Narrow windows show the row actions as icons (their labels in a
    // tooltip) and leave the room to the product's columns.
    readonly property bool compact: width < 1000
    readonly property real adjustWidth: compact ? 52 : 124
    readonly property real movementsWidth: compact ? 52 : 200
    // The columns' widths in pixels, inside the table's 16-pixel margins.
    readonly property real tableInner: width - 2 * 16 - 2 - 2 * 16
    readonly property real dataWidth: tableInner - adjustWidth - movementsWidth
    readonly property list<real> columnWidths: [dataWidth * 0.34, dataWidth * 0.16, dataWidth * 0.2,
                                                dataWidth * 0.13, dataWidth * 0.17,
                                                adjustWidth, movementsWidth]

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("inventory.title")
            SearchField {
                objectName: "inventorySearch"
                width: 350
                hint: qsTr("inventory.search_hint")
                text: root.inventory ? root.inventory.searchQuery : ""
                onEdited: text => root.inventory.searchQuery = text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 16
            spacing: 16
            StockSummaryCard {
                objectName: "lowStockCard"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconGlyph: Icons.warning
                tone: AppTheme.warning
                count: root.inventory ? root.inventory.lowStockCount : 0
                label: qsTr("inventory.low_stock")
            }
            StockSummaryCard {
                objectName: "outOfStockCard"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconGlyph: "\ue14b"
                tone: AppTheme.error
                count: root.inventory ? root.inventory.outOfStockCount : 0
                label: qsTr("inventory.out_of_stock")
            }
            StockSummaryCard {
                objectName: "inStockCard"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                iconGlyph: Icons.checkCircle
                tone: AppTheme.success
                count: root.inventory ? root.inventory.inStockCount : 0
                label: qsTr("inventory.in_stock")
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                objectName: "inventoryLoading"
                anchors.centerIn: parent
                size: 25
                visible: root.inventory !== null && root.inventory.loading
            }

            Column {
                objectName: "inventoryEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: root.inventory !== null && !root.inventory.loading && root.inventory.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.inbox
                    size: 48
                    color: AppTheme.grey
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }

            Rectangle {
                objectName: "inventoryTable"
                visible: root.inventory !== null && !root.inventory.loading && root.inventory.count > 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Math.min(parent.height, header.height + rows.contentHeight + 2)
                radius: 12
                color: AppTheme.card
                border.width: 1
                border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)
                clip: true

                Rectangle {
                    id: header
                    x: 1
                    y: 1
                    width: parent.width - 2
                    height: 44
                    radius: 12
                    // Opaque, so the square lower corners below add no second tint.
                    color: Qt.tint(parent.color, Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b,
                                                         AppTheme.isDark ? 0.12 : 0.05))
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 12
                        color: parent.color
                    }
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        Repeater {
                            model: ["product.name", "product.sku", "product.barcode", "inventory.stock",
                                    "common.status", "inventory.adjust", "inventory.movements"]
                            Label {
                                required property int index
                                required property string modelData
                                width: root.columnWidths[index]
                                height: header.height
                                rightPadding: 8
                                verticalAlignment: Text.AlignVCenter
                                // The action columns' titles are their buttons' tooltips
                                // when the buttons show icons only.
                                text: root.compact && index >= 5 ? "" : qsTr(modelData)
                                elide: Text.ElideRight
                                font.weight: Font.DemiBold
                                font.pixelSize: 13
                            }
                        }
                    }
                }

                ListView {
                    id: rows
                    objectName: "inventoryRows"
                    anchors.top: header.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 1
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    model: root.inventory ? root.inventory.rows : null
                    delegate: InventoryRow {
                        width: rows.width
                        inventory: root.inventory
                        columnWidths: root.columnWidths
                        compact: root.compact
                    }
                }
            }
        }
    }

    StockAdjustDialog {
        id: adjustDialog
        form: root.inventory ? root.inventory.adjustForm : null
    }

    StockMovementsDialog {
        id: movementsDialog
        history: root.inventory ? root.inventory.movements : null
        inventory: root.inventory
    }

    Connections {
        target: root.inventory
        function onAdjustRequested() { adjustDialog.open() }
        function onMovementsRequested() { movementsDialog.open() }
    }
}
