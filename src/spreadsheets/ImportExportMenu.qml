import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The workbook menu of the products, categories and customers pages:
// import, export and template. Each entry first opens the dialog that says
// what will happen and which file is meant; confirming it starts the
// page's action. The export entry asks for the record count first, and
// opens no dialog when counting fails.
Item {
    id: root
    // The page controller's workbook actions.
    required property WorkbookActions actions
    // First part of the translation keys: "product", "category", "customer".
    required property string entityKey
    // The plural in the file names: "products", "categories", "customers".
    required property string fileNamePart

    // Set while the export entry waits for its count.
    property bool awaitingCount: false

    implicitWidth: 40
    implicitHeight: 40

    function openDialog(mode, count) {
        dialog.mode = mode
        dialog.count = count
        dialog.open()
    }

    MoreOptionsButton {
        id: button
        objectName: "importExportMenuButton"
        anchors.fill: parent
        menuOpen: menu.visible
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
            objectName: "importEntry"
            text: qsTr(root.entityKey + ".import")
            iconGlyph: "\ue2c6"  // file_upload
            iconColor: AppTheme.success
            onTriggered: root.openDialog("import", 0)
        }
        WorkbookMenuItem {
            objectName: "exportEntry"
            text: qsTr(root.entityKey + ".export")
            iconGlyph: "\ue2c4"  // file_download
            iconColor: AppTheme.warning
            onTriggered: {
                root.awaitingCount = true
                root.actions.requestCount()
            }
        }
        WorkbookMenuItem {
            objectName: "templateEntry"
            text: qsTr(root.entityKey + ".template")
            iconGlyph: "\ue873"  // description
            iconColor: AppTheme.primary
            onTriggered: root.openDialog("template", 0)
        }
    }

    Connections {
        target: root.actions
        function onCountReady(count) {
            if (!root.awaitingCount)
                return
            root.awaitingCount = false
            root.openDialog("export", count)
        }
    }

    ImportExportDialog {
        id: dialog
        entityKey: root.entityKey
        fileNamePart: root.fileNamePart
        onConfirmed: {
            if (dialog.mode === "import")
                root.actions.importFromExcel()
            else if (dialog.mode === "export")
                root.actions.exportToExcel()
            else
                root.actions.downloadTemplate()
        }
    }
}
