import QtQuick
import QtQuick.Controls
import Sorvanta.Core

// The status pill of a shift: "Open" in green, "Closed" in grey.
Rectangle {
    id: root
    property bool isOpen: false
    readonly property color tint: isOpen ? AppTheme.success : AppTheme.grey

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 6
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

    Label {
        id: label
        anchors.centerIn: parent
        text: qsTr(root.isOpen ? "shift.status_open" : "shift.status_closed")
        color: root.tint
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
    }
}
