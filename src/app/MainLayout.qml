import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The route "/home": the sidebar and, beside it, the page of the page table
// chosen by the shell controller's page index. A change of the index makes
// the page afresh.
Rectangle {
    id: root
    objectName: "mainLayout"
    // Registered while the route is built, so it and the feature controllers
    // it registers belong to "/home".
    readonly property var shell: ShellPages.shell()

    color: AppTheme.pageBackground

    Sidebar {
        id: sidebar
        shell: root.shell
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
        Component.onCompleted: source = root.shell ? root.shell.pageUrl : ""
        Connections {
            target: root.shell
            // The same page chosen again keeps its instance (only a reload).
            function onPageIndexChanged() {
                page.source = ""
                page.source = root.shell.pageUrl
            }
        }
    }
}
