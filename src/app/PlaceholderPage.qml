import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// Stands for a page that is not built yet: shows the route's name.
Rectangle {
    objectName: "placeholderPage"
    color: AppTheme.pageBackground

    Label {
        anchors.centerIn: parent
        text: Router.currentRoute
        color: AppTheme.grey
        font.pixelSize: AppTheme.titleLargeSize
    }
}
