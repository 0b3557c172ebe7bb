import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Sorvanta.Core
import Sorvanta.Ui

// The application's one window: the page of the current route, with the
// notifications and the confirmation dialog above it.
ApplicationWindow {
    id: window
    objectName: "appWindow"
    title: "Sorvanta"
    width: 1280
    height: 800
    minimumWidth: 800
    minimumHeight: 600
    visible: true

    Material.theme: AppSettings.isDarkMode ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.pageBackground
    Material.foreground: AppTheme.text
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.bodyMediumSize
    color: AppTheme.pageBackground

    Loader {
        id: page
        objectName: "page"
        anchors.fill: parent
        focus: true
    }

    Connections {
        target: Router
        // Built afresh on every move, also to the route already shown, and
        // handed the controller the route registered for it.
        function onRouteReplaced() {
            page.source = ""
            const controller = Router.currentController
            page.setSource(Router.currentPage, controller ? { "controller": controller } : {})
        }
    }

    ConfirmDialog {
        parent: Overlay.overlay
    }

    SnackbarHost {
        parent: Overlay.overlay
        z: 1000
    }

    Component.onCompleted: Router.attachNavigator()
}
