import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Shell

// The route "/home": the sidebar and, beside it, the page of the page table
// chosen by the shell controller's page index. A change of the index makes
// the page afresh. Dialogs that pages ask for by name (SharedDialogs) are
// built here, with their controller, and destroyed once closed. The owner's
// damage notice opens over the page when the shell controller holds one.
Rectangle {
    id: root
    objectName: "mainLayout"
    // Registered by the route "/home"; it registers the feature controllers,
    // which belong to that route too.
    required property ShellController controller

    color: AppTheme.pageBackground

    Sidebar {
        id: sidebar
        shell: root.controller
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
    }

    Loader {
        id: page
        objectName: "pageArea"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: sidebar.right
        anchors.right: parent.right
        // The page of the index, handed its controller when it has one.
        function show() {
            page.source = ""
            const controller = root.controller.pageController
            page.setSource(root.controller.pageUrl, controller ? { "controller": controller } : {})
        }
        Component.onCompleted: if (root.controller) show()
        Connections {
            target: root.controller
            // The same page chosen again keeps its instance (only a reload).
            function onPageIndexChanged() { page.show() }
        }
    }

    // The named dialogs open now, by component URL; one of each at a time.
    property var openDialogs: ({})

    function showDialog(url, controller, name) {
        const key = url.toString()
        if (root.openDialogs[key])
            return
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("MainLayout: cannot build", key, component.errorString())
            return
        }
        const dialog = component.createObject(root, controller ? { "controller": controller } : {})
        if (!dialog) {
            console.warn("MainLayout: cannot build", key)
            return
        }
        root.openDialogs[key] = dialog
        dialog.closed.connect(() => {
            delete root.openDialogs[key]
            dialog.destroy()
            SharedDialogs.reportClosed(name)
        })
        dialog.open()
    }

    Connections {
        target: root.controller
        function onDialogRequested(component, controller, name) { root.showDialog(component, controller, name) }
    }

    // Damaged records found since the owner last signed in.
    DamageNoticeDialog {
        message: root.controller ? root.controller.damageNotice : ""
        onAcknowledged: if (root.controller) root.controller.acknowledgeDamageNotice()
    }
}
