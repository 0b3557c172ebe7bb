import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A full-width bordered panel of a settings tab: a header row (the icon in
// the accent blue, the title in bold), then the children one under the
// other. It follows the theme.
Rectangle {
    id: root
    property string title
    property string iconGlyph: ""
    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: AppTheme.isDark ? AppTheme.surface : "white"
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        RowLayout {
            spacing: 8
            Icon {
                visible: root.iconGlyph !== ""
                glyph: root.iconGlyph
                size: 22
                color: AppTheme.primary
            }
            Label {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
                color: AppTheme.text
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }
    }
}
