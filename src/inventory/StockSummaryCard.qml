import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A summary count on the inventory page. The tint and border derive from
// `tone` alone, so a card's meaning (in stock, low, out) is set by one
// colour and reads in both themes; a long label elides rather than wraps.
Rectangle {
    id: root
    property string iconGlyph
    property color tone: AppTheme.primary
    property int count: 0
    property string label

    implicitHeight: 76
    radius: 12
    color: Qt.tint(AppTheme.card, Qt.rgba(tone.r, tone.g, tone.b, AppTheme.isDark ? 0.16 : 0.08))
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.6)

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 14
        Icon {
            glyph: root.iconGlyph
            size: 30
            color: root.tone
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                objectName: "cardCount"
                text: root.count
                color: AppTheme.isDark ? Qt.lighter(root.tone, 1.3) : root.tone
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            Label {
                Layout.fillWidth: true
                text: root.label
                elide: Text.ElideRight
                color: AppTheme.text
                font.pixelSize: AppTheme.bodyMediumSize
            }
        }
    }
}
