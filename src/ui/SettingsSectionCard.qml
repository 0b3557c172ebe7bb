import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A full-width bordered panel of a settings tab (General, Network, the
// backup and restore cards): a header row (the icon in the accent blue,
// left out when none is given, and the bold title), then its children one
// under the other. White in the light theme, the dark theme's card colour
// in the dark one.
Rectangle {
    id: root
    property string title
    property string iconGlyph: ""
    default property alias content: body.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 40
    radius: 12
    color: AppTheme.card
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
                visible: root.iconGlyph !== ""
                glyph: root.iconGlyph
                size: 22
                color: AppTheme.accentInk
            }
            Label {
                objectName: "sectionTitle"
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
            spacing: 14
        }
    }
}
