pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Spreadsheets
import Sorvanta.Catalog

// The products page: the header with the search, the create button and the
// workbook menu, and the products as a table that scrolls both ways.
Item {
    id: root
    objectName: "productsPage"
    // Registered by the main layout; this page shows it.
    required property ProductsController controller
    readonly property ProductsController products: controller
    // Shares of the width left beside the actions, which keep their own
    // width at the right end of each row.
    readonly property var columnWidths: [0.24, 0.11, 0.11, 0.1, 0.11, 0.2, 0.13]
    readonly property real actionsWidth: 88
    readonly property var columnKeys: ["product.name", "product.price", "product.cost",
        "product.stock", "product.sku", "product.barcode", "product.category", "common.actions"]

    function hexAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("product.title")
            count: root.products ? root.products.count : 0
            SearchField {
                objectName: "productSearch"
                width: 350
                hint: qsTr("product.search_hint")
                text: root.products ? root.products.searchText : ""
                onEdited: text => root.products.searchText = text
            }
            ActionButton {
                objectName: "createProductButton"
                visible: root.products && root.products.allowed("items.create")
                width: implicitWidth
                implicitWidth: 180
                buttonHeight: 40
                iconGlyph: "\ue145"
                label: qsTr("product.create")
                pressAction: () => root.products.openCreate()
            }
            ImportExportMenu {
                objectName: "productWorkbookMenu"
                visible: root.products && root.products.allowed("items.import_export")
                actions: root.products ? root.products.workbook : null
                entityKey: "product"
                fileNamePart: "products"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.products && root.products.loading
            }

            Column {
                objectName: "productsEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: root.products && !root.products.loading && root.products.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "\uf1cc"
                    size: 48
                    color: AppTheme.grey
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }

            Rectangle {
                objectName: "productTable"
                visible: root.products && !root.products.loading && root.products.count > 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Math.min(parent.height, header.height + rows.contentHeight + 2)
                radius: 12
                color: AppTheme.isDark ? "#1B2A47" : "white"
                border.width: 1
                border.color: root.hexAlpha(AppTheme.grey, 0.3)
                clip: true

                // The columns keep a readable width: every column, the
                // actions included, fits from a 1024 px window on; only a
                // narrower one scrolls sideways.
                Flickable {
                    id: across
                    anchors.fill: parent
                    anchors.margins: 1
                    contentWidth: Math.max(width, 700)
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    ScrollBar.horizontal: ScrollBar {}

                    Rectangle {
                        id: header
                        width: across.contentWidth
                        height: 44
                        color: Qt.tint(AppTheme.isDark ? "#1B2A47" : "white",
                                       root.hexAlpha(AppTheme.primary, AppTheme.isDark ? 0.12 : 0.05))
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            Repeater {
                                model: root.columnKeys
                                Label {
                                    required property int index
                                    required property string modelData
                                    width: index < root.columnWidths.length
                                           ? (header.width - 32 - root.actionsWidth)
                                             * root.columnWidths[index]
                                           : root.actionsWidth
                                    height: header.height
                                    verticalAlignment: Text.AlignVCenter
                                    text: qsTr(modelData)
                                    rightPadding: 8
                                    elide: Text.ElideRight
                                    font.weight: Font.DemiBold
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }

                    ListView {
                        id: rows
                        objectName: "productRows"
                        anchors.top: header.bottom
                        width: across.contentWidth
                        height: across.height - header.height
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.products ? root.products.rows : null
                        ScrollBar.vertical: ScrollBar {}
                        delegate: ProductRow {
                            width: rows.width
                            products: root.products
                            columnWidths: root.columnWidths
                            actionsWidth: root.actionsWidth
                        }
                    }
                }
            }
        }
    }

    ProductFormDialog {
        id: dialog
        products: root.products
    }

    Connections {
        target: root.products
        function onFormRequested() { dialog.open() }
    }
}
