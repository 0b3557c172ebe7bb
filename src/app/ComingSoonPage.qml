import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The page area's stand-in for a page whose feature is not built yet.
Item {
    objectName: "comingSoonPage"

    Label {
        anchors.centerIn: parent
        text: qsTr("common.coming_soon")
        font.pixelSize: AppTheme.titleLargeSize
        color: AppTheme.grey
    }
}
