import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Catalog

// One product of the products table: picture or colour and name, price,
// cost, stock badge, SKU, barcode, category, and the edit and delete
// buttons the user's keys allow.
Item {
    id: row
    required property int index
    required property string productId
    required property string name
    required property string price
    required property string cost
    required property var stock
    required property string sku
    required property string barcode
    required property string category
    required property string color
    required property string imageUrl
    property ProductsController products
    property var columnWidths: []

    objectName: "productRow_" + index
    implicitHeight: 52

    readonly property real inner: width - 32

    component Cell: Label {
        height: parent ? parent.height : 0
        rightPadding: 8
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: AppTheme.bodyMediumSize
    }
    component Code: Cell {
        id: code
        property string value
        text: code.value !== "" ? code.value : "--"
        color: code.value !== "" ? AppTheme.text : AppTheme.grey
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Qt.rgba(0.62, 0.62, 0.62, 0.18)
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        Item {
            width: row.inner * row.columnWidths[0]
            height: row.height
            ProductThumbnail {
                id: thumbnail
                anchors.verticalCenter: parent.verticalCenter
                imageUrl: row.imageUrl
                productColor: row.color
            }
            Label {
                objectName: "productName"
                anchors.left: thumbnail.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                font.pixelSize: AppTheme.bodyMediumSize
            }
        }
        Cell { width: row.inner * row.columnWidths[1]; text: row.price }
        Cell { width: row.inner * row.columnWidths[2]; text: row.cost }
        Item {
            width: row.inner * row.columnWidths[3]
            height: row.height
            StockBadge {
                product: row.stock
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Code { width: row.inner * row.columnWidths[4]; value: row.sku }
        Code { width: row.inner * row.columnWidths[5]; value: row.barcode }
        Cell { width: row.inner * row.columnWidths[6]; text: row.category }
        Row {
            width: row.inner * row.columnWidths[7]
            height: row.height
            ToolButton {
                objectName: "editProductButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.products && row.products.allowed("items.update")
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: "\ue3c9"; size: 20; color: AppTheme.primary }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.edit")
                onClicked: row.products.openEdit(row.index)
            }
            ToolButton {
                objectName: "deleteProductButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.products && row.products.allowed("items.delete")
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: "\ue872"; size: 20; color: AppTheme.error }
                ToolTip.visible: hovered
                ToolTip.text: qsTr("common.delete")
                onClicked: row.products.requestDelete(row.index)
            }
        }
    }
}
