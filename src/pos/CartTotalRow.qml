import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One line of the cart's totals: the label on the left, the amount as
// money on the right; a bold row shows both in bold, a normal one the
// label in grey.
RowLayout {
    id: root
    property string label
    property real amount: 0
    property bool bold: false
    property real fontSize: AppTheme.bodyMediumSize

    spacing: 8
    Label {
        Layout.fillWidth: true
        text: root.label
        elide: Text.ElideRight
        color: root.bold ? AppTheme.text : AppTheme.grey
        font.pixelSize: root.fontSize
        font.weight: root.bold ? Font.Bold : Font.Normal
    }
    Label {
        objectName: "amount"
        text: (UiFormat.revision, UiFormat.money(root.amount))
        font.pixelSize: root.fontSize
        font.weight: root.bold ? Font.Bold : Font.Normal
    }
}
