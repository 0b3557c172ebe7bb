import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One figure of the dashboard: an icon in a square tinted with `tone`, the
// value in large bold type and its label below.
Rectangle {
    id: root
    property string iconGlyph
    property color tone: AppTheme.primary
    property string value
    property string label
    // The tone as the icon's colour, standing out from its tinted square as
    // a graphic must (3:1).
    readonly property color ink: AppTheme.readableInk(
        tone, Qt.tint(AppTheme.card, Qt.rgba(tone.r, tone.g, tone.b, 0.15)), 3)

    implicitHeight: 132
    radius: 12
    color: AppTheme.card
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, AppTheme.isDark ? 0.2 : 0.3)

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 6
        Rectangle {
            width: 40
            height: 40
            radius: 10
            color: Qt.rgba(root.tone.r, root.tone.g, root.tone.b, 0.15)
            Icon {
                anchors.centerIn: parent
                glyph: root.iconGlyph
                size: 24
                color: root.ink
            }
        }
        Label {
            objectName: "figureValue"
            Layout.fillWidth: true
            text: root.value
            // A value wider than the card (a long text in a narrow window)
            // is set smaller rather than cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 14
            elide: Text.ElideRight
            font.pixelSize: 22
            font.weight: Font.Bold
            color: AppTheme.text
        }
        Label {
            Layout.fillWidth: true
            text: root.label
            elide: Text.ElideRight
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodyMediumSize
        }
    }
}
