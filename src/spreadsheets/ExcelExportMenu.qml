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
        menuOpen: menu.visible
        visible: !root.actions.isExporting
        // Right edges aligned: the menu opens under the button, inward.
        onClicked: menu.popup(button, button.width - menu.width, button.height)
    }

    Menu {
        id: menu
        // As wide as its longest entry (the style's menus keep a fixed width).
        width: Math.max(implicitWidth, entryWidth)
        readonly property real entryWidth: {
            let widest = 0
            for (let i = 0; i < count; ++i)
                widest = Math.max(widest, itemAt(i).implicitWidth)
            return widest
        }
        WorkbookMenuItem {
            objectName: "excelEntry"
            text: qsTr("common.export_excel")
            iconGlyph: "\ue265"  // table_chart
            iconColor: AppTheme.success
            onTriggered: root.actions.exportToExcel()
        }
    }
}
