import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Spreadsheets
import Sorvanta.Catalog

// The categories page: the header with the create button and the workbook
// menu, and the categories as cards in their order; a card held and
// dragged moves its category (for a user who may update categories).
Item {
    id: root
    objectName: "categoriesPage"
    // Registered by the main layout; this page shows it.
    required property CategoriesController controller
    readonly property CategoriesController categories: controller

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("category.title")
            count: root.categories ? root.categories.count : 0
            ActionButton {
                objectName: "createCategoryButton"
                visible: root.categories && root.categories.allowed("categories.create")
                width: implicitWidth
                implicitWidth: 190
                buttonHeight: 40
                iconGlyph: "\ue145"
                label: qsTr("category.create")
                pressAction: () => root.categories.openCreate()
            }
            ImportExportMenu {
                objectName: "categoryWorkbookMenu"
                visible: root.categories && root.categories.allowed("categories.import_export")
                actions: root.categories ? root.categories.workbook : null
                entityKey: "category"
                fileNamePart: "categories"
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.categories && root.categories.loading
            }

            Column {
                objectName: "categoriesEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: root.categories && !root.categories.loading && root.categories.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.category
                    size: 48
                    color: AppTheme.grey
                    opacity: 0.6
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }

            ReorderableGrid {
                id: grid
                objectName: "categoryGrid"
                anchors.fill: parent
                visible: root.categories && !root.categories.loading && root.categories.count > 0
                count: root.categories ? root.categories.count : 0
                draggable: root.categories && root.categories.allowed("categories.update")
                maxCellWidth: 250
                columnSpacing: 12
                rowSpacing: 12
                aspectRatio: 2.2
                card: Component {
                    CategoryCard {}
                }
                onCardLoaded: item => {
                    const card = item as CategoryCard
                    card.controller = Qt.binding(() => root.categories)
                }
                onReordered: (from, to) => root.categories.requestReorder(from, to)
            }
        }
    }

    CategoryFormDialog {
        id: dialog
        form: root.categories ? root.categories.form : null
    }

    Connections {
        target: root.categories
        function onFormRequested() { dialog.open() }
    }
}
