import QtQuick
import QtQuick.Controls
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
    required property string color
    required property string imageUrl
    required property string sku
    required property string barcode
    required property string stockText
    required property color stockColor
    required property string statusKey
    required property color statusColor
    property InventoryController inventory
    // Each column's width in pixels.
    property list<real> columnWidths
    // The row buttons show their icons only (their labels as tooltips).
    property bool compact: false
    readonly property color ink: AppTheme.readableInk(AppTheme.primary, AppTheme.card)

    objectName: "inventoryRow_" + index
    height: 56

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        visible: row.index > 0
        color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.2)
    }

    component RowButton: AbstractButton {
        id: button
        property string glyph
        property bool iconOnly: false
        property color ink: AppTheme.primary
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        implicitWidth: iconOnly ? 36 : buttonRow.implicitWidth + 16
        implicitHeight: 32
        focusPolicy: Qt.NoFocus
        hoverEnabled: true
        ToolTip.visible: hovered && iconOnly
        ToolTip.text: text
        background: Rectangle {
            radius: 8
            color: button.hovered ? Qt.rgba(button.ink.r, button.ink.g, button.ink.b, 0.12) : "transparent"
            border.width: 1
            border.color: Qt.rgba(button.ink.r, button.ink.g, button.ink.b, 0.55)
        }
        contentItem: Item {
            Row {
                id: buttonRow
                anchors.centerIn: parent
                spacing: 4
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: button.glyph
                    size: 16
                    color: button.ink
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !button.iconOnly
                    text: button.text
                    color: button.ink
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

        Item {
            width: row.columnWidths[0]
            height: row.height
            Row {
                anchors.fill: parent
                spacing: 10
                ProductThumbnail {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 36
                    imageUrl: row.imageUrl
                    productColor: row.color
                }
                Label {
                    objectName: "productName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 46 - 8
                    text: row.name
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
            }
        }
        Item {
            width: row.columnWidths[1]
            height: row.height
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8
                text: row.sku !== "" ? row.sku : "--"
                color: row.sku !== "" ? AppTheme.text : AppTheme.grey
                elide: Text.ElideRight
            }
        }
        Item {
            width: row.columnWidths[2]
            height: row.height
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 8
                text: row.barcode !== "" ? row.barcode : "--"
                color: row.barcode !== "" ? AppTheme.text : AppTheme.grey
                elide: Text.ElideRight
            }
        }
        Item {
            width: row.columnWidths[3]
            height: row.height
            StatusBadge {
                objectName: "stockBadge"
                anchors.verticalCenter: parent.verticalCenter
                text: row.stockText
                tint: row.stockColor
            }
        }
        Item {
            width: row.columnWidths[4]
            height: row.height
            StatusBadge {
                objectName: "statusBadge"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr(row.statusKey)
                tint: row.statusColor
            }
        }
        Item {
            width: row.columnWidths[5]
            height: row.height
            RowButton {
                objectName: "adjustButton_" + row.index
                visible: row.inventory !== null && row.inventory.allowed("inventory.adjust")
                glyph: "\ue3c9"
                iconOnly: row.compact
                ink: row.ink
                text: qsTr("common.adjust")
                onClicked: row.inventory.openAdjust(row.index)
            }
        }
        Item {
            width: row.columnWidths[6]
            height: row.height
            RowButton {
                objectName: "movementsButton_" + row.index
                glyph: "\ue889"
                iconOnly: row.compact
                ink: row.ink
                text: qsTr("common.movements")
                onClicked: row.inventory.openMovements(row.index)
            }
        }
    }
}
