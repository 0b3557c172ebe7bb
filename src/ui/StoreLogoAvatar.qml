import QtQuick
import Sorvanta.Core
import Sorvanta.Ui

// A round avatar with the store's logo, or a white store icon when the
// store has none. Follows the session's store.
Rectangle {
    id: root
    property real avatarRadius: 24
    property real iconSize: 24
    property color backgroundColor: AppTheme.primary
    readonly property url logoUrl: UiFormat.storeLogoUrl

    width: avatarRadius * 2
    height: avatarRadius * 2
    radius: avatarRadius
    color: backgroundColor

    Image {
        objectName: "logo"
        anchors.fill: parent
        visible: root.logoUrl.toString() !== ""
        // The revision reloads the picture when the store changes, also when
        // a new logo was saved under the same name.
        source: visible ? "image://round/" + root.logoUrl.toString() + "#" + UiFormat.revision : ""
        sourceSize.width: width * 2
        sourceSize.height: height * 2
        cache: false
        smooth: true
    }
    Icon {
        objectName: "storeIcon"
        anchors.centerIn: parent
        visible: root.logoUrl.toString() === ""
        glyph: Icons.store
        size: root.iconSize
        color: "white"
    }
}
