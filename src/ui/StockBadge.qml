import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// A product's stock as a small coloured chip, or a grey "--" when the
// product does not track stock. `product` is the product's map form.
Item {
    id: root
    property var product: ({})
    readonly property var look: UiFormat.stockBadge(product)
    readonly property string text: look.text
    readonly property color color: look.color
    readonly property bool chip: look.chip

    implicitWidth: chip ? label.implicitWidth + 16 : label.implicitWidth
    implicitHeight: chip ? label.implicitHeight + 6 : label.implicitHeight

    Rectangle {
        anchors.fill: parent
        visible: root.chip
        radius: 6
        color: Qt.rgba(root.color.r, root.color.g, root.color.b, 15 / 255)
    }
    Label {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: root.color
        font.pixelSize: 13
        font.weight: root.chip ? Font.Bold : Font.Normal
    }
}
