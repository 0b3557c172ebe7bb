import QtQuick
import QtQuick.Dialogs
import Sorvanta.Core

// Shows the request of FileDialogService on screen, one at a time: an
// open-file or save-file dialog for one file type, in the Documents folder,
// proposing a file name when saving. Place one in the window.
Item {
    id: root
    property int requestId: 0

    function sync() {
        if (FileDialogs.requestId === root.requestId)
            return
        // The request on screen was answered elsewhere: its dialog goes.
        if (dialog.visible)
            dialog.close()
        root.requestId = 0
        if (!FileDialogs.open)
            return
        root.requestId = FileDialogs.requestId
        dialog.title = FileDialogs.title
        dialog.fileMode = FileDialogs.saving ? FileDialog.SaveFile : FileDialog.OpenFile
        dialog.acceptLabel = FileDialogs.saving ? qsTr("common.save") : qsTr("common.select")
        dialog.rejectLabel = qsTr("common.cancel")
        dialog.nameFilters = [FileDialogs.nameFilter]
        dialog.defaultSuffix = FileDialogs.saving ? FileDialogs.extension : ""
        dialog.currentFolder = FileDialogs.folder
        if (FileDialogs.saving)
            dialog.selectedFile = FileDialogs.proposedFile
        dialog.open()
    }

    Connections {
        target: FileDialogs
        function onChanged() { root.sync() }
    }

    FileDialog {
        id: dialog
        objectName: "fileDialog"
        onAccepted: FileDialogs.accept(root.requestId, dialog.selectedFile)
        onRejected: FileDialogs.cancel(root.requestId)
    }
}
