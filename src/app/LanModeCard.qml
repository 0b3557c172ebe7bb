import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One selectable role card of the LAN setup page: icon, title and
// description; the selected card is tinted and outlined in the accent and
// ends with a check mark.
AbstractButton {
    id: root
    property string glyph
    property string title
    property string description
    property color descriptionColor: AppTheme.grey
    property bool selected: false

    readonly property color accent: "#0A5AFF"

    focusPolicy: Qt.StrongFocus
    padding: 16
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    background: Rectangle {
        radius: 4
        color: root.selected ? Qt.rgba(0x0A / 255, 0x5A / 255, 1, 15 / 255) : "transparent"
        border.width: root.selected ? 2 : 1
        border.color: root.selected ? root.accent
                                    : (AppTheme.isDark ? Qt.rgba(1, 1, 1, 0.14) : "#F5F5F5")
        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on border.color { ColorAnimation { duration: 200 } }
        // Hover and focus feedback.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.accent
            opacity: root.down ? 0.10 : (root.hovered || root.visualFocus ? 0.04 : 0)
        }
    }

    contentItem: RowLayout {
        spacing: 14

        Icon {
            Layout.alignment: Qt.AlignVCenter
            glyph: root.glyph
            size: 22
            color: root.selected ? root.accent : AppTheme.grey
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.title
                font.weight: Font.DemiBold
                color: root.selected ? root.accent : AppTheme.text
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: root.description
                color: root.descriptionColor
                font.pixelSize: AppTheme.bodySmallSize
                wrapMode: Text.WordWrap
            }
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            visible: root.selected
            glyph: Icons.checkCircle
            size: 20
            color: root.accent
        }
    }
}
