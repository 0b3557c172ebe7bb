import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A full-width bordered panel of a settings tab (General, Network, the
// backup tab): the icon in the accent blue and the bold title, then its
// children one under the other. White in the light theme, the dark
// theme's surface colour in the dark one.
Rectangle {
    id: root
    property bool darkMode: AppTheme.isDark
    property string title
    property string iconGlyph
    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 40
    radius: 12
    color: root.darkMode ? AppTheme.card : "white"
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.25)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            spacing: 10
            Icon {
                glyph: root.iconGlyph
                size: 22
                color: AppTheme.primary
            }
            Label {
                objectName: "sectionTitle"
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 14
        }
    }
}
