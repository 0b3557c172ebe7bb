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
    property real actionsWidth: 88

    objectName: "productRow_" + index
    // Taller when the name takes a third line.
    implicitHeight: Math.max(52, productName.implicitHeight + 16)

    // The width the data columns share.
    readonly property real inner: width - 32 - actionsWidth

    // A cell of words (the category) wraps to a second line; amounts and
    // codes are set a little smaller when their column is narrow.
    component Cell: Label {
        height: parent ? parent.height : 0
        rightPadding: 8
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font.pixelSize: AppTheme.bodyMediumSize
    }
    component Figure: Cell {
        wrapMode: Text.NoWrap
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
    }
    component Code: Figure {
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
                id: productName
                objectName: "productName"
                anchors.left: thumbnail.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.name
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.weight: Font.DemiBold
                font.pixelSize: AppTheme.bodyMediumSize
            }
        }
        Figure { width: row.inner * row.columnWidths[1]; text: row.price }
        Figure { width: row.inner * row.columnWidths[2]; text: row.cost }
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
            width: row.actionsWidth
            height: row.height
            ToolButton {
                objectName: "editProductButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: row.products && row.products.allowed("items.update")
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: "\ue3c9"; size: 20; color: AppTheme.accentInk }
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
