import QtQuick
import QtQuick.Controls.Material
import QtTest
import Sorvanta.Core
import Sorvanta.Spreadsheets
import Sorvanta.TestWorkbooks

// The import and export menu of the records pages and the export menu of
// the sales and shifts pages, pressed with the mouse as a user does.
Rectangle {
    id: window
    width: 1024
    height: 700
    color: AppTheme.pageBackground
    // The window's theme, as the application's window sets it.
    Material.theme: AppTheme.isDark ? Material.Dark : Material.Light
    Material.foreground: AppTheme.text

    WorkbookMenuProbe { id: probe }

    Rectangle {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: AppTheme.isDark ? "#1B2A47" : "white"
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            ImportExportMenu {
                id: menu
                actions: probe.actions
                entityKey: "product"
                fileNamePart: "products"
            }
            ExcelExportMenu {
                id: excel
                actions: probe.actions
            }
        }
    }

    TestCase {
        name: "WorkbookMenus"
        when: windowShown

        function today() {
            const d = new Date()
            return d.getFullYear() + "-" + String(d.getMonth() + 1).padStart(2, "0") + "-"
                   + String(d.getDate()).padStart(2, "0")
        }
        function dialog() { return findChild(menu, "importExportDialog") }
        function init() {
            probe.recordCount = 12
            probe.dialog = dialog()
        }
        function cleanup() {
            if (dialog().visible)
                dialog().close()
            tryVerify(() => !dialog().visible)
        }
        function choose(entry) {
            mouseClick(findChild(menu, "importExportMenuButton"))
            const item = findChild(menu, entry)
            tryVerify(() => item.visible && item.width > 0)
            mouseClick(item)
        }
        function shown(name) { return findChild(dialog(), name).text }

        function test_export_counts_then_shows_the_dated_file_and_starts_on_confirm() {
            const before = probe.exports
            choose("exportEntry")
            tryVerify(() => dialog().opened)
            compare(probe.exports, before)  // nothing yet
            compare(shown("dialogTitle"), "Export Products - Excel (.xlsx)")
            compare(shown("dialogSubtitle"),
                    "12 products will be exported to an Excel file with all details and category names resolved.")
            compare(shown("fileName"), "sorvanta_products_" + today() + ".xlsx")
            compare(findChild(dialog(), "actionButton").text, "Export")
            probe.shoot(window, "import_export_dialog_export")
            mouseClick(findChild(dialog(), "actionButton"))
            compare(probe.exports, before + 1)
            verify(!probe.dialogOpenAtStart, "the dialog closes before the action's file dialog")
        }

        function test_import_and_template_name_the_template_file() {
            choose("importEntry")
            tryVerify(() => dialog().opened)
            compare(shown("dialogTitle"), "Import Products - Excel (.xlsx)")
            compare(shown("fileName"), "sorvanta_products_template.xlsx")
            compare(findChild(dialog(), "actionButton").text, "Select File")
            verify(shown("dialogSubtitle").indexOf("Name and Price") >= 0)
            probe.shoot(window, "import_export_dialog_import")
            const imports = probe.imports
            mouseClick(findChild(dialog(), "actionButton"))
            compare(probe.imports, imports + 1)
            tryVerify(() => !dialog().visible)

            choose("templateEntry")
            tryVerify(() => dialog().opened)
            compare(shown("dialogTitle"), "Download Import Template - Excel (.xlsx)")
            compare(shown("fileName"), "sorvanta_products_template.xlsx")
            compare(findChild(dialog(), "actionButton").text, "Download")
            probe.shoot(window, "import_export_dialog_template")
            const templates = probe.templates
            mouseClick(findChild(dialog(), "actionButton"))
            compare(probe.templates, templates + 1)
        }

        function test_cancel_starts_nothing() {
            const started = probe.imports + probe.exports + probe.templates
            for (const entry of ["importEntry", "exportEntry", "templateEntry"]) {
                choose(entry)
                tryVerify(() => dialog().opened)
                compare(findChild(dialog(), "cancelButton").text, "CANCEL")
                mouseClick(findChild(dialog(), "cancelButton"))
                tryVerify(() => !dialog().visible)
            }
            compare(probe.imports + probe.exports + probe.templates, started)
        }

        function test_menu_entries() {
            mouseClick(findChild(menu, "importExportMenuButton"))
            const entry = findChild(menu, "importEntry")
            tryVerify(() => entry.visible && entry.width > 0)
            compare(entry.text, "Import Products")
            compare(findChild(menu, "exportEntry").text, "Export Products")
            compare(findChild(menu, "templateEntry").text, "Download Template")
            probe.shoot(window, "import_export_menu")
            keyClick(Qt.Key_Escape)
            tryVerify(() => !entry.visible)
        }

        function test_an_empty_list_says_zero_and_a_failed_count_opens_nothing() {
            probe.recordCount = 0
            choose("exportEntry")
            tryVerify(() => dialog().opened)
            compare(shown("dialogSubtitle"),
                    "0 products will be exported to an Excel file with all details and category names resolved.")
            mouseClick(findChild(dialog(), "cancelButton"))
            tryVerify(() => !dialog().visible)

            probe.recordCount = -1
            const counts = probe.counts
            choose("exportEntry")
            tryCompare(probe, "counts", counts + 1)
            wait(100)
            verify(!dialog().visible)
        }

        function test_the_excel_menu_exports_at_once_and_shows_its_spinner_meanwhile() {
            const before = probe.exports
            probe.holdExport = true
            mouseClick(findChild(excel, "excelExportMenuButton"))
            const entry = findChild(excel, "excelEntry")
            tryVerify(() => entry.visible && entry.width > 0)
            compare(entry.text, "Export (Excel)")
            probe.shoot(window, "excel_export_menu")
            mouseClick(entry)
            compare(probe.exports, before + 1)
            tryVerify(() => findChild(excel, "exportSpinner").visible)
            verify(!findChild(excel, "excelExportMenuButton").visible)
            probe.holdExport = false
            tryVerify(() => findChild(excel, "excelExportMenuButton").visible)
            verify(!findChild(excel, "exportSpinner").visible)
        }
    }
}
