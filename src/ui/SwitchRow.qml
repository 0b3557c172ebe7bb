import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A label and a switch on one line; `toggled(on)` reports a tap.
RowLayout {
    id: root
    property string label
    property bool checked: false
    signal toggled(bool on)

    Layout.fillWidth: true
    Label {
        Layout.fillWidth: true
        text: root.label
        font.pixelSize: AppTheme.bodyLargeSize
    }
    Switch {
        objectName: "activeSwitch"
        focusPolicy: Qt.NoFocus
        checked: root.checked
        onToggled: {
            root.toggled(checked)
            checked = Qt.binding(() => root.checked)
        }
    }
}
