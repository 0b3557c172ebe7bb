pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Spreadsheets
import Sorvanta.Customers

// The customers page: the header with the search, the create button and the
// workbook menu, and the customers as a table that scrolls both ways.
Item {
    id: root
    objectName: "customersPage"
    // Registered by the main layout; this page shows it.
    required property CustomersController controller
    readonly property CustomersController customers: controller
    readonly property var columnWidths: [0.26, 0.24, 0.21, 0.12, 0.17]
    readonly property var columnKeys: ["customer.name", "customer.email", "customer.phone",
        "customer.city", "common.actions"]

    function hexAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("customer.title")
            count: root.customers ? root.customers.count : 0
            SearchField {
                objectName: "customerSearch"
                width: 350
                hint: qsTr("customer.search_hint")
                text: root.customers ? root.customers.searchText : ""
                onEdited: text => root.customers.searchText = text
            }
            ActionButton {
                objectName: "createCustomerButton"
                visible: root.customers && root.customers.allowed("customers.create")
                width: implicitWidth
                implicitWidth: 180
                buttonHeight: 40
                iconGlyph: "\ue145"
                label: qsTr("customer.create")
                pressAction: () => root.customers.openCreate()
            }
            ImportExportMenu {
                objectName: "customerWorkbookMenu"
                visible: root.customers && root.customers.allowed("customers.import_export")
                actions: root.customers ? root.customers.workbook : null
                entityKey: "customer"
                fileNamePart: "customers"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.customers && root.customers.loading
            }

            Column {
                objectName: "customersEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: root.customers && !root.customers.loading && root.customers.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "\ue7fb"
                    size: 48
                    color: AppTheme.grey
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }

            Rectangle {
                objectName: "customerTable"
                visible: root.customers && !root.customers.loading && root.customers.count > 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Math.min(parent.height, header.height + rows.contentHeight + 2)
                radius: 12
                color: AppTheme.isDark ? "#1B2A47" : "white"
                border.width: 1
                border.color: root.hexAlpha(AppTheme.grey, 0.3)
                clip: true

                // The columns keep a readable width; narrower windows scroll sideways.
                Flickable {
                    id: across
                    anchors.fill: parent
                    anchors.margins: 1
                    contentWidth: Math.max(width, 720)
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
                                    width: (header.width - 32) * root.columnWidths[index]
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
                        objectName: "customerRows"
                        anchors.top: header.bottom
                        width: across.contentWidth
                        height: across.height - header.height
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.customers ? root.customers.rows : null
                        ScrollBar.vertical: ScrollBar {}
                        delegate: CustomerRow {
                            width: rows.width
                            customers: root.customers
                            columnWidths: root.columnWidths
                        }
                    }
                }
            }
        }
    }

    CustomerFormDialog {
        id: editor
        form: root.customers ? root.customers.form : null
    }
    CustomerDetailsDialog {
        id: details
        details: root.customers ? root.customers.details : null
    }

    Connections {
        target: root.customers
        function onFormRequested() { editor.open() }
        function onDetailsRequested() { details.open() }
    }
}
