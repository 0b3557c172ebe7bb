import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// A small rounded label in `tint`, over a light wash of the same colour;
// on the dark theme the label is a lighter shade, so it stays readable.
Rectangle {
    id: root
    property string text
    property color tint: AppTheme.grey

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, AppTheme.isDark ? 0.22 : 0.14)

    Label {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: AppTheme.isDark ? Qt.lighter(root.tint, 1.45) : root.tint
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }
}
