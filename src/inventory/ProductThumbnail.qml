import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A product's small square picture: the stored picture when there is one,
// else its initial on a tint of its colour (the accent blue without one).
Rectangle {
    id: root
    property string imageUrl
    property string initial
    property color productColor: "transparent"
    readonly property color tone: productColor.a > 0 ? productColor : AppTheme.primary

    implicitWidth: 36
    implicitHeight: 36
    radius: 8
    clip: true
    color: Qt.tint(AppTheme.card, Qt.rgba(tone.r, tone.g, tone.b, AppTheme.isDark ? 0.3 : 0.15))

    Image {
        id: picture
        anchors.fill: parent
        visible: root.imageUrl !== "" && status === Image.Ready
        source: root.imageUrl
        sourceSize.width: 72
        sourceSize.height: 72
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    Label {
        anchors.centerIn: parent
        visible: !picture.visible
        text: root.initial
        color: AppTheme.readableInk(root.tone, root.color)
        font.weight: Font.Bold
    }
}
