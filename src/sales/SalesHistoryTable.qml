pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Sales

// The sales in a bordered panel: a tinted header row, then one row per
// sale, newest first, read a page at a time as the list scrolls. Each row
// ends with its actions: details, partial refund and refund (by the user's
// key and the sale's status), print.
Rectangle {
    id: root
    required property SalesHistoryController controller
    // Shares of the width left beside the actions column.
    // The status column holds the widest badge ("Partially Refunded") clear
    // of the total from a 1024 px window on.
    readonly property var columnWidths: [0.18, 0.22, 0.17, 0.25, 0.18]
    readonly property real actionsWidth: 136
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)
    readonly property color accent: "#0A5AFF"

    signal detailsRequested(int row)
    signal partialRefundRequested(int row)

    radius: 12
    color: AppTheme.isDark ? "#1B2A47" : "white"
    border.width: 1
    border.color: lineColor
    clip: true

    component RowAction: ToolButton {
        id: action
        property string glyph
        property color tint: AppTheme.grey
        property string tip
        implicitWidth: 32
        implicitHeight: 32
        focusPolicy: Qt.NoFocus
        contentItem: Icon {
            glyph: action.glyph
            size: 16
            color: action.tint
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        ToolTip.visible: hovered
        ToolTip.text: tip
    }

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: 44
        radius: 12
        color: Qt.tint(root.color, Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 8 / 255 * (AppTheme.isDark ? 2 : 1)))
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
                model: ["sale.number", "sale.date", "sale.cashier", "sale.status", "sale.total",
                        "common.actions"]
                Label {
                    required property int index
                    required property string modelData
                    width: index < 5 ? (header.width - 32 - root.actionsWidth) * root.columnWidths[index]
                                     : root.actionsWidth
                    height: header.height
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 8
                    text: qsTr(modelData)
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "salesList"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        x: 1
        width: parent.width - 2
        clip: true
        model: root.controller.sales
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Item {
            id: line
            required property int index
            required property string saleNumber
            required property string dateText
            required property string userName
            required property int status
            required property string statusKey
            required property real total
            required property bool isRefund
            required property string refundOf
            readonly property real cells: width - 32 - root.actionsWidth
            objectName: "saleRow_" + saleNumber
            width: list.width
            height: 52

            Rectangle {
                width: parent.width
                height: 1
                color: root.lineColor
            }
            Row {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                Column {
                    width: line.cells * root.columnWidths[0]
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: 8
                    Label {
                        width: parent.width - parent.rightPadding
                        elide: Text.ElideRight
                        text: "#" + line.saleNumber
                        font.weight: Font.DemiBold
                    }
                    // A refund record names the sale it gives back, behind
                    // the refund action's arrow.
                    Row {
                        visible: line.isRefund
                        width: parent.width - parent.rightPadding
                        spacing: 4
                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: "\ue166"  // undo
                            size: 12
                            color: AppTheme.grey
                        }
                        Label {
                            objectName: "refundOf_" + line.saleNumber
                            width: parent.width - 16
                            elide: Text.ElideRight
                            text: "#" + line.refundOf
                            color: AppTheme.grey
                            font.pixelSize: AppTheme.bodySmallSize
                        }
                    }
                }
                Label {
                    width: line.cells * root.columnWidths[1]
                    height: line.height
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 8
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: line.dateText
                    font.pixelSize: AppTheme.bodyMediumSize
                }
                Label {
                    width: line.cells * root.columnWidths[2]
                    height: line.height
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 8
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: line.userName
                }
                Item {
                    width: line.cells * root.columnWidths[3]
                    height: line.height
                    SaleStatusBadge {
                        objectName: "statusBadge_" + line.saleNumber
                        anchors.verticalCenter: parent.verticalCenter
                        status: line.status
                        labelKey: line.statusKey
                    }
                }
                Label {
                    objectName: "saleTotal_" + line.saleNumber
                    width: line.cells * root.columnWidths[4]
                    height: line.height
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 8
                    elide: Text.ElideRight
                    // Money handed back reads with a minus sign, in red.
                    text: UiFormat.money(line.isRefund ? -line.total : line.total)
                    color: line.isRefund ? AppTheme.error : AppTheme.text
                    font.weight: Font.Bold
                }
                Row {
                    height: line.height
                    spacing: 0
                    RowAction {
                        objectName: "details_" + line.saleNumber
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.info
                        tint: AppTheme.accentInk
                        tip: qsTr("sale.details")
                        onClicked: root.detailsRequested(line.index)
                    }
                    RowAction {
                        objectName: "partialRefund_" + line.saleNumber
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.controller.canRefund && (line.status === 0 || line.status === 2)
                        glyph: "\ue15b"  // remove
                        tint: "#FF5722"
                        tip: qsTr("sale.partial_refund")
                        onClicked: root.partialRefundRequested(line.index)
                    }
                    RowAction {
                        objectName: "refund_" + line.saleNumber
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.controller.canRefund && line.status === 0
                        glyph: "\ue166"  // undo
                        tint: "#FF9800"
                        tip: qsTr("sale.refund")
                        onClicked: root.controller.refundRow(line.index)
                    }
                    RowAction {
                        objectName: "print_" + line.saleNumber
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "\ue8ad"  // print
                        tip: qsTr("receipt.print")
                        onClicked: root.controller.printRow(line.index)
                    }
                }
            }
        }
    }
}
