import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One labelled money figure of the cash card; a highlighted tile shows its
// amount larger and bold, framed in its colour.
Rectangle {
    id: root
    property string label
    property real amount: 0
    property color tint: AppTheme.primary
    property bool highlighted: false
    // The tint as the amount's colour, readable on the tile whether it
    // stands on a card or on the page.
    readonly property color ink: AppTheme.readableInk(
        AppTheme.readableInk(tint, Qt.tint(AppTheme.card, color)),
        Qt.tint(AppTheme.pageBackground, color))

    implicitHeight: column.implicitHeight + 24
    radius: 10
    color: Qt.rgba(tint.r, tint.g, tint.b, AppTheme.isDark ? 0.12 : 0.06)
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? tint : Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 4
        Label {
            Layout.fillWidth: true
            text: root.label
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            elide: Text.ElideRight
        }
        Label {
            objectName: root.objectName + "Amount"
            Layout.fillWidth: true
            text: UiFormat.money(root.amount)
            color: root.ink
            font.pixelSize: root.highlighted ? 20 : 16
            font.weight: root.highlighted ? Font.Bold : Font.DemiBold
            elide: Text.ElideRight
        }
    }
}
