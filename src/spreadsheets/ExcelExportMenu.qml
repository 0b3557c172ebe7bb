import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// The export menu of the sales history and shifts pages: one entry,
// "Export (Excel)", which starts the page's export at once (no dialog).
// While the export runs, a small spinner stands in place of the button.
Item {
    id: root
    // The page controller's workbook actions (exportToExcel, isExporting).
    required property WorkbookActions actions

    implicitWidth: 40
    implicitHeight: 40

    LoadingSpinner {
        objectName: "exportSpinner"
        anchors.centerIn: parent
        visible: root.actions.isExporting
        size: 20
    }

    MoreOptionsButton {
        id: button
        objectName: "excelExportMenuButton"
        anchors.fill: parent
        visible: !root.actions.isExporting
        onClicked: menu.popup(button, 0, button.height)
    }

    Menu {
        id: menu
        WorkbookMenuItem {
            objectName: "excelEntry"
            text: qsTr("common.export_excel")
            iconGlyph: "\ue265"  // table_chart
            iconColor: AppTheme.success
            onTriggered: root.actions.exportToExcel()
        }
    }
}
