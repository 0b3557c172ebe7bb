import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One figure of a report: tinted and bordered in its colour, an icon in a
// tinted square beside the title (up to two lines where the card is
// narrow), the value below in large bold type in the colour. The card is
// 104 high, taller only when its title wraps.
Rectangle {
    id: root
    property string title
    property string value
    property string iconGlyph
    property color tone: AppTheme.primary
    // The tone as the value's colour, readable on the card's tint, and as
    // the icon's, standing out from its square as a graphic must (3:1).
    readonly property color ink: AppTheme.readableInk(tone, color)
    readonly property color iconInk: AppTheme.readableInk(
        tone, Qt.tint(color, Qt.rgba(tone.r, tone.g, tone.b, 0.18)), 3)

    implicitHeight: Math.max(104, content.implicitHeight + 32)
    radius: 12
    color: Qt.tint(AppTheme.card, Qt.rgba(tone.r, tone.g, tone.b, AppTheme.isDark ? 0.16 : 0.08))
    border.width: 1
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.5)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 34
                height: 34
                radius: 8
                color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.18)
                Icon {
                    anchors.centerIn: parent
                    glyph: root.iconGlyph
                    size: 20
                    color: root.iconInk
                }
            }
            Label {
                objectName: "metricTitle"
                Layout.fillWidth: true
                text: root.title
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                maximumLineCount: 2
                color: AppTheme.text
                font.pixelSize: AppTheme.bodyMediumSize
            }
        }
        Label {
            objectName: "metricValue"
            Layout.fillWidth: true
            text: root.value
            elide: Text.ElideRight
            color: root.ink
            font.pixelSize: 22
            font.weight: Font.Bold
        }
    }
}
