import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A panel of figures (the dashboard's, the reports'): a bold title over its
// rows, or, with no row, `emptyText` under a faded icon (none when
// `emptyIcon` is "").
Rectangle {
    id: root
    property string title
    property string emptyText
    property string emptyIcon: Icons.inbox
    property alias model: rows.model
    property alias delegate: rows.delegate

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: AppTheme.card
    border.width: 1
    border.color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, AppTheme.isDark ? 0.2 : 0.3)

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: root.title
            elide: Text.ElideRight
            font.pixelSize: AppTheme.titleMediumSize
            font.weight: Font.Bold
        }
        ListView {
            id: rows
            objectName: "panelRows"
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            visible: count > 0
            interactive: false
        }
        Column {
            objectName: "panelEmpty"
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 16
            visible: rows.count === 0
            spacing: 8
            Icon {
                visible: root.emptyIcon !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: root.emptyIcon
                size: 40
                color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.5)
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.emptyText
                color: AppTheme.grey
            }
        }
    }
}
