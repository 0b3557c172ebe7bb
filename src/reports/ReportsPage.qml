pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Reports

// The reports page: the period chips (and, for a custom range, its first
// and last day), then the figures of the controller for that period: four
// metric cards, the best sellers and the sales per payment method.
Item {
    id: root
    objectName: "reportsPage"
    // Registered by the main layout; this page shows it.
    required property ReportsController controller
    readonly property ReportsController reports: controller
    // Whether the open picker sets the range's last day.
    property bool pickingEnd: false

    function pickDate(end: bool) {
        pickingEnd = end
        dayPicker.openOn(reports.pickerDays(end))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            id: header
            Layout.fillWidth: true
            title: qsTr("report.title")
            Flow {
                objectName: "periodChips"
                // Beside the title; wraps on narrow windows.
                width: Math.max(200, header.width - 260)
                spacing: 6
                Repeater {
                    model: ["report.daily", "report.weekly", "report.monthly", "report.custom_range"]
                    ChoiceChip {
                        required property int index
                        required property string modelData
                        objectName: "periodChip" + index
                        text: qsTr(modelData)
                        chosen: root.reports !== null && root.reports.period === index
                        onClicked: {
                            if (index === 3)
                                root.pickDate(false)
                            else
                                root.reports.period = index
                        }
                    }
                }
                DateChip {
                    objectName: "startDateChip"
                    visible: root.reports !== null && root.reports.period === 3
                    dateText: root.reports ? root.reports.startDayText : ""
                    onClicked: root.pickDate(false)
                }
                Label {
                    visible: root.reports !== null && root.reports.period === 3
                    height: 38
                    verticalAlignment: Text.AlignVCenter
                    text: "–"
                    color: AppTheme.grey
                }
                DateChip {
                    objectName: "endDateChip"
                    visible: root.reports !== null && root.reports.period === 3
                    dateText: root.reports ? root.reports.lastDayText : ""
                    onClicked: root.pickDate(true)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                objectName: "reportsLoading"
                anchors.centerIn: parent
                size: 25
                visible: root.reports !== null && root.reports.loading
            }

            Column {
                objectName: "reportsEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: root.reports !== null && !root.reports.loading && !root.reports.hasData
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "\ue26b"  // bar chart
                    size: 64
                    color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.5)
                }
                Label {
                    text: qsTr("report.no_data")
                    color: AppTheme.grey
                }
            }

            Flickable {
                id: scroller
                objectName: "reportsBody"
                anchors.fill: parent
                visible: root.reports !== null && !root.reports.loading && root.reports.hasData
                contentWidth: width
                contentHeight: body.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: body
                    width: scroller.width
                    spacing: 24

                    RowLayout {
                        width: parent.width
                        spacing: 12
                        ReportMetricCard {
                            objectName: "revenueCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: qsTr("report.total_revenue")
                            value: root.reports ? UiFormat.money(root.reports.totalRevenue) : ""
                            iconGlyph: "\ue227"
                            tone: "#0A5AFF"
                        }
                        ReportMetricCard {
                            objectName: "profitCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: qsTr("report.total_profit")
                            value: root.reports ? UiFormat.money(root.reports.estimatedProfit) : ""
                            iconGlyph: "\ue8e5"  // trending up
                            tone: "#4CAF50"
                        }
                        ReportMetricCard {
                            objectName: "salesCountCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: qsTr("report.sales_count")
                            value: root.reports ? root.reports.salesCount : ""
                            iconGlyph: Icons.receipt
                            tone: "#FE9901"
                        }
                        ReportMetricCard {
                            objectName: "averageCard"
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            title: qsTr("report.average_sale")
                            value: root.reports ? UiFormat.money(root.reports.averageSale) : ""
                            iconGlyph: "\ue6e1"  // analytics
                            tone: "#9C27B0"
                        }
                    }

                    RowLayout {
                        width: parent.width
                        spacing: 16

                        FigurePanel {
                            objectName: "topProductsPanel"
                            emptyText: qsTr("report.no_data")
                            emptyIcon: ""
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            title: qsTr("report.top_products")
                            model: root.reports ? root.reports.topProducts : null
                            delegate: ColumnLayout {
                                id: productRow
                                required property int place
                                required property string name
                                required property int quantity
                                required property double fill
                                width: ListView.view ? ListView.view.width : 0
                                spacing: 6
                                RowLayout {
                                    Layout.fillWidth: true
                                    Label {
                                        Layout.fillWidth: true
                                        text: productRow.place + ". " + productRow.name
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        objectName: "soldQuantity"
                                        text: productRow.quantity + " sold"
                                        font.weight: Font.Bold
                                        color: AppTheme.accentInk
                                    }
                                }
                                Rectangle {
                                    Layout.fillWidth: true
                                    Layout.bottomMargin: 10
                                    height: 4
                                    radius: 2
                                    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)
                                    Rectangle {
                                        objectName: "soldBar"
                                        width: parent.width * productRow.fill
                                        height: parent.height
                                        radius: 2
                                        color: AppTheme.primary
                                    }
                                }
                            }
                        }

                        FigurePanel {
                            objectName: "paymentsPanel"
                            emptyText: qsTr("report.no_data")
                            emptyIcon: ""
                            Layout.preferredWidth: 300
                            Layout.alignment: Qt.AlignTop
                            title: qsTr("report.sales_by_payment")
                            model: root.reports ? root.reports.salesByPayment : null
                            delegate: RowLayout {
                                id: paymentRow
                                required property string name
                                required property double amount
                                required property int share
                                required property string color
                                width: ListView.view ? ListView.view.width : 0
                                height: 40
                                spacing: 8
                                Rectangle {
                                    width: 10
                                    height: 10
                                    radius: 5
                                    color: paymentRow.color
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: paymentRow.name
                                    elide: Text.ElideRight
                                }
                                Label {
                                    text: UiFormat.money(paymentRow.amount)
                                    font.weight: Font.Bold
                                }
                                Label {
                                    objectName: "paymentShare"
                                    Layout.preferredWidth: 45
                                    horizontalAlignment: Text.AlignRight
                                    text: paymentRow.share + "%"
                                    color: AppTheme.grey
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    DayPickerDialog {
        id: dayPicker
        onPicked: (year, month, day) => {
            if (root.pickingEnd)
                root.reports.pickEndDay(year, month, day)
            else
                root.reports.pickStartDay(year, month, day)
        }
    }
}
