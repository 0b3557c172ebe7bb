pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Sorvanta.Core
import Sorvanta.Ui

// The application's one window: the page of the current route, with the
// notifications, the confirmation dialog and the file dialogs above it.
ApplicationWindow {
    id: window
    objectName: "appWindow"
    title: "Sorvanta"
    // Sized to the screen and shown by the application shell.
    visible: false

    Material.theme: AppSettings.isDarkMode ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.pageBackground
    Material.foreground: AppTheme.text
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.bodyMediumSize
    color: AppTheme.pageBackground

    // One page per route on the router's stack, bottom first; only the top
    // one is shown and takes the keyboard. A page under a pushed route
    // stays built, with its state, until every route is replaced or the
    // pushed one goes back.
    FocusScope {
        id: pages
        objectName: "pages"
        anchors.fill: parent
        focus: true

        ListModel { id: stack }

        Repeater {
            model: stack
            delegate: Loader {
                id: page
                required property int index
                required property string source_
                readonly property bool isTop: index === stack.count - 1
                objectName: isTop ? "page" : "pageBelow"
                anchors.fill: parent
                visible: isTop
                enabled: isTop
                focus: isTop
                // Handed the controller its route registered for it.
                Component.onCompleted: {
                    const controller = pages.pendingController
                    pages.pendingController = null
                    setSource(source_, controller ? { "controller": controller } : {})
                }
            }
        }

        property QtObject pendingController: null

        function open(replace) {
            if (replace)
                stack.clear()
            pendingController = Router.currentController
            stack.append({ "source_": Router.currentPage.toString() })
        }
    }

    Connections {
        target: Router
        // The leaving pages go while their controllers still live.
        function onRoutesLeaving() { stack.clear() }
        // Built afresh on every replacement, also of the route already shown.
        function onRouteReplaced() { pages.open(true) }
        function onRoutePushed() { pages.open(false) }
        // The pushed page goes while its controller still lives.
        function onRoutePopping() { stack.remove(stack.count - 1) }
    }

    // The style draws the shared tool tip dark in both themes; its text
    // follows the window's text colour unless told otherwise, which is dark
    // grey on dark grey in the light theme.
    Binding {
        target: pages.ToolTip.toolTip
        property: "Material.foreground"
        value: "white"
    }

    ConfirmDialog {
        parent: Overlay.overlay
    }

    FileDialogHost {}

    SnackbarHost {
        parent: Overlay.overlay
        z: 1000
    }

    Component.onCompleted: Router.attachNavigator()
}
