import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// A product as a small rounded square: its picture cropped to fill; without
// one (or when the file cannot be read) a square of its colour, or a light
// tint of the primary colour, with a product icon.
Rectangle {
    id: root
    // file: URL of the picture, or "".
    property string imageUrl
    // "#AARRGGBB", or "" when the product has no colour.
    property string productColor
    property real size: 32

    readonly property bool pictureShown: picture.status === Image.Ready

    implicitWidth: size
    implicitHeight: size
    radius: 6
    clip: true
    color: root.productColor !== "" && root.imageUrl === ""
           ? root.productColor
           : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.12)

    Icon {
        anchors.centerIn: parent
        visible: !root.pictureShown && (root.productColor === "" || root.imageUrl !== "")
        glyph: "\uf1cc"
        size: root.size * 0.55
        color: AppTheme.accentInk
    }
    Image {
        id: picture
        objectName: "thumbnailPicture"
        anchors.fill: parent
        source: root.imageUrl
        fillMode: Image.PreserveAspectCrop
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        asynchronous: true
        cache: false
    }
}
