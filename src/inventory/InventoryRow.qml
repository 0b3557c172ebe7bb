import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Inventory

// One product of the inventory table: picture and name, SKU, barcode, the
// stock badge, the status badge, the adjust button (only for a user who
// may adjust) and the movements button.
Item {
    id: row
    // The roles of InventoryListModel.
    required property int index
    required property string name
    required property string initial
    required property string color
    required property string imageUrl
    required property string sku
    required property string barcode
    required property string stockText
    required property color stockColor
    required property string statusKey
    required property color statusColor
    property InventoryController inventory
    property list<real> columnWidths
    readonly property real inner: width - 32

    objectName: "inventoryRow_" + index
    height: 56

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        visible: row.index > 0
        color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.2)
    }

    component Cell: Item {
        property int column
        width: row.inner * row.columnWidths[column]
        height: row.height
    }
    component RowButton: AbstractButton {
        id: button
        property string glyph
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        width: Math.min(implicitWidth, parent ? parent.width - 8 : implicitWidth)
        implicitWidth: buttonRow.implicitWidth + 16
        implicitHeight: 32
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        ToolTip.visible: hovered && buttonLabel.truncated
        ToolTip.text: text
        background: Rectangle {
            radius: 8
            color: button.hovered ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                                  : "transparent"
            border.width: 1
            border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.5)
        }
        contentItem: Item {
            RowLayout {
                id: buttonRow
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 4
                Icon {
                    glyph: button.glyph
                    size: 16
                    color: AppTheme.primary
                }
                Label {
                    id: buttonLabel
                    Layout.fillWidth: true
                    text: button.text
                    elide: Text.ElideRight
                    color: AppTheme.primary
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        Cell {
            column: 0
            Row {
                anchors.fill: parent
                spacing: 10
                ProductThumbnail {
                    anchors.verticalCenter: parent.verticalCenter
                    imageUrl: row.imageUrl
                    initial: row.initial
                    productColor: row.color !== "" ? row.color : "transparent"
                }
                Label {
                    objectName: "productName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 46 - 12
                    text: row.name
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
        }
        Cell {
            column: 1
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8
                text: row.sku !== "" ? row.sku : "--"
                color: row.sku !== "" ? AppTheme.text : AppTheme.grey
                elide: Text.ElideRight
            }
        }
        Cell {
            column: 2
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8
                text: row.barcode !== "" ? row.barcode : "--"
                color: row.barcode !== "" ? AppTheme.text : AppTheme.grey
                elide: Text.ElideRight
            }
        }
        Cell {
            column: 3
            StatusBadge {
                objectName: "stockBadge"
                anchors.verticalCenter: parent.verticalCenter
                text: row.stockText
                tint: row.stockColor
            }
        }
        Cell {
            column: 4
            StatusBadge {
                objectName: "statusBadge"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(row.statusKey)
                tint: row.statusColor
            }
        }
        Cell {
            column: 5
            RowButton {
                objectName: "adjustButton_" + row.index
                visible: row.inventory !== null && row.inventory.allowed("inventory.adjust")
                glyph: "\ue3c9"
                text: qsTr("common.adjust")
                onClicked: row.inventory.openAdjust(row.index)
            }
        }
        Cell {
            column: 6
            RowButton {
                objectName: "movementsButton_" + row.index
                glyph: "\ue889"
                text: qsTr("common.movements")
                onClicked: row.inventory.openMovements(row.index)
            }
        }
    }
}
