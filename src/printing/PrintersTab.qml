pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Printing

// The printers tab of the settings page: the button for a new printer, a
// spinner while loading, then the printer cards or "common.no_data".
Item {
    id: root
    objectName: "printersTab"
    required property PrintersController controller
    readonly property int count: controller ? controller.printers.count : 0

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "createPrinterButton"
                Layout.fillWidth: false
                implicitWidth: 220
                buttonHeight: 40
                iconGlyph: "\ue145"
                label: qsTr("printer.create")
                pressAction: () => root.controller.openCreate()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.controller && root.controller.loading
            }

            CardGrid {
                id: grid
                objectName: "printerGrid"
                anchors.fill: parent
                visible: root.controller && !root.controller.loading && root.count > 0
                maxCellWidth: 300
                aspectRatio: 2
                model: root.controller ? root.controller.printers : null
                delegate: PrinterCard {
                    width: grid.cellWidth
                    height: grid.cellHeight
                    controller: root.controller
                }
            }

            EmptyState {
                anchors.centerIn: parent
                width: parent.width - 48
                visible: root.controller && !root.controller.loading && root.count === 0
                iconGlyph: "\ue8ad"
                message: qsTr("common.no_data")
            }
        }
    }

    PrinterFormDialog {
        id: dialog
        controller: root.controller
        form: root.controller ? root.controller.form : null
    }

    Connections {
        target: root.controller
        function onFormRequested() { dialog.open() }
    }
}
