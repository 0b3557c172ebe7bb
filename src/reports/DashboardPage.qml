pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Reports

// The dashboard: today's figures, the quick actions the user may take, and
// today's newest sales beside the newest low-stock products. Pulling the
// page down reloads it.
Item {
    id: root
    objectName: "dashboardPage"
    // Registered by the main layout; this page shows it.
    required property DashboardController controller
    readonly property DashboardController dashboard: controller

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("home.title")
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                objectName: "dashboardLoading"
                anchors.centerIn: parent
                size: 25
                visible: root.dashboard !== null && root.dashboard.loading
            }

            Flickable {
                id: scroller
                objectName: "dashboardScroll"
                anchors.fill: parent
                visible: root.dashboard !== null && !root.dashboard.loading
                contentWidth: width
                contentHeight: body.height + 32
                clip: true
                // Always pullable, also when everything fits.
                boundsBehavior: Flickable.DragOverBounds
                ScrollBar.vertical: ScrollBar {}
                onDragEnded: if (contentY < -64 && root.dashboard) root.dashboard.reload()

                Column {
                    id: body
                    x: 16
                    y: 16
                    width: scroller.width - 32
                    spacing: 24

                    Flow {
                        id: cards
                        objectName: "dashboardCards"
                        width: parent.width
                        spacing: 16
                        readonly property real cardWidth: root.dashboard ? root.dashboard.cardWidth(width) : 160

                        FigureCard {
                            objectName: "todaySalesCard"
                            width: cards.cardWidth
                            iconGlyph: "\ue227"  // attach money
                            tone: AppTheme.success
                            value: root.dashboard ? UiFormat.money(root.dashboard.todaySales) : ""
                            label: qsTr("home.todays_sales")
                        }
                        FigureCard {
                            objectName: "productCountCard"
                            width: cards.cardWidth
                            iconGlyph: "\ue1a1"  // inventory
                            tone: AppTheme.primary
                            value: root.dashboard ? root.dashboard.productCount : ""
                            label: qsTr("home.total_products")
                        }
                        FigureCard {
                            objectName: "lowStockCard"
                            width: cards.cardWidth
                            iconGlyph: Icons.warning
                            tone: root.dashboard && root.dashboard.lowStockCount > 0 ? AppTheme.warning
                                                                                     : AppTheme.success
                            value: root.dashboard ? root.dashboard.lowStockCount : ""
                            label: qsTr("home.low_stock_alerts")
                        }
                        FigureCard {
                            objectName: "shiftCard"
                            width: cards.cardWidth
                            iconGlyph: "\ue8b5"  // schedule
                            tone: Session.hasShift ? AppTheme.success : AppTheme.grey
                            value: Session.hasShift ? qsTr("shift.status_open") : qsTr("home.no_active_shift")
                            label: qsTr("home.active_shift")
                        }
                    }

                    Column {
                        width: parent.width
                        spacing: 12
                        Label {
                            text: qsTr("home.quick_actions")
                            font.pixelSize: AppTheme.titleMediumSize
                            font.weight: Font.Bold
                        }
                        Flow {
                            width: parent.width
                            spacing: 12
                            QuickAction {
                                objectName: "newSaleAction"
                                visible: root.dashboard !== null && root.dashboard.allowed("sales.create")
                                iconGlyph: Icons.shoppingCart
                                tone: AppTheme.primary
                                text: qsTr("home.new_sale")
                                onClicked: SharedDialogs.showPage(1)
                            }
                            QuickAction {
                                objectName: "addProductAction"
                                visible: root.dashboard !== null && root.dashboard.allowed("items.create")
                                iconGlyph: "\ue146"  // add box
                                tone: AppTheme.secondary
                                text: qsTr("home.add_product")
                                onClicked: SharedDialogs.showPage(2)
                            }
                            QuickAction {
                                objectName: "openShiftAction"
                                visible: root.dashboard !== null && root.dashboard.allowed("shifts.open")
                                iconGlyph: "\ue8b5"
                                tone: AppTheme.success
                                text: qsTr("home.open_shift")
                                onClicked: {
                                    SharedDialogs.showPage(8)
                                    if (!Session.hasShift)
                                        SharedDialogs.open("openShift")
                                }
                            }
                        }
                    }

                    GridLayout {
                        id: panels
                        width: parent.width
                        columns: root.dashboard && root.dashboard.panelsSideBySide(width) ? 2 : 1
                        columnSpacing: 16
                        rowSpacing: 16

                        FigurePanel {
                            objectName: "recentSalesPanel"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            title: qsTr("home.recent_sales")
                            emptyText: qsTr("home.no_recent_sales")
                            emptyIcon: Icons.receipt
                            model: root.dashboard ? root.dashboard.recentSales : null
                            delegate: RowLayout {
                                id: saleRow
                                required property string saleNumber
                                required property string userName
                                required property double total
                                required property bool isRefund
                                required property string refundOf
                                width: ListView.view ? ListView.view.width : 0
                                height: 52
                                spacing: 8
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        Layout.fillWidth: true
                                        text: "#" + saleRow.saleNumber
                                        elide: Text.ElideRight
                                        font.weight: Font.DemiBold
                                    }
                                    Label {
                                        objectName: "recentSaleWho"
                                        Layout.fillWidth: true
                                        // A refund names the sale it gives back.
                                        text: saleRow.isRefund
                                              ? UiFormat.fill(qsTr("sale.refund_of"),
                                                              { "number": saleRow.refundOf })
                                                + "  ·  " + saleRow.userName
                                              : saleRow.userName
                                        elide: Text.ElideRight
                                        color: AppTheme.grey
                                        font.pixelSize: AppTheme.bodySmallSize
                                    }
                                }
                                Label {
                                    objectName: "recentSaleTotal"
                                    // Money handed back reads with a minus sign, in red.
                                    text: UiFormat.money(saleRow.isRefund ? -saleRow.total
                                                                          : saleRow.total)
                                    font.weight: Font.Bold
                                    color: saleRow.isRefund ? AppTheme.error : AppTheme.success
                                }
                            }
                        }

                        FigurePanel {
                            objectName: "lowStockPanel"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            Layout.alignment: Qt.AlignTop
                            title: qsTr("home.low_stock_products")
                            emptyText: qsTr("home.no_low_stock")
                            emptyIcon: Icons.checkCircle
                            model: root.dashboard ? root.dashboard.lowStockItems : null
                            delegate: RowLayout {
                                id: stockRow
                                required property string name
                                required property int stock
                                required property string badgeColor
                                width: ListView.view ? ListView.view.width : 0
                                height: 44
                                Label {
                                    Layout.fillWidth: true
                                    text: stockRow.name
                                    elide: Text.ElideRight
                                }
                                StatusBadge {
                                    objectName: "stockBadge"
                                    text: stockRow.stock
                                    tint: stockRow.badgeColor
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
