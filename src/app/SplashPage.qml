import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Shell
import Sorvanta.Ui

// The first screen (route "/"): the logo, the name and a spinner while the
// start-up controller decides where to go.
Rectangle {
    id: root
    objectName: "splashPage"
    color: AppTheme.isDark ? AppTheme.pageBackground : "white"

    // The start-up decisions run in the controller the route registered;
    // the page only shows that they are under way.
    property StartupController controller

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width, 500)

        AppLogo {
            size: 120
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { width: 1; height: 16 }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Sorvanta"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Item { width: 1; height: 24 }
        Label {
            x: 16
            width: parent.width - 32
            text: qsTr("app.short_description")
            font.pixelSize: 18
            color: AppTheme.grey
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 50 }
        LoadingSpinner {
            size: 50
            color: AppTheme.primary
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }
}
