import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One movement of the history: the type's icon on a tint of its colour;
// the type, a chip with the reason, who and when, and the notes on one
// line when there are any; and the signed quantity in the product's unit.
Item {
    id: tile
    // The roles of MovementListModel.
    required property int index
    required property int type
    required property string typeLabel
    required property string reasonLabel
    required property string userName
    required property string dateText
    required property string notes
    required property string quantityText
    // Green in, red out, orange for an adjustment.
    readonly property color tone: type === 0 ? AppTheme.success : type === 1 ? AppTheme.error : AppTheme.warning
    readonly property color ink: AppTheme.isDark ? Qt.lighter(tone, 1.35) : tone

    objectName: "movement_" + index
    implicitHeight: content.implicitHeight + 20

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        visible: tile.index > 0
        color: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.2)
    }

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 36
            implicitHeight: 36
            radius: 8
            color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, AppTheme.isDark ? 0.22 : 0.12)
            Icon {
                anchors.centerIn: parent
                glyph: tile.type === 0 ? "\ue5d8" : tile.type === 1 ? "\ue5db" : "\ue8d5"
                size: 20
                color: tile.ink
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    objectName: "movementType"
                    text: tile.typeLabel
                    font.weight: Font.Bold
                }
                StatusBadge {
                    objectName: "movementReason"
                    text: tile.reasonLabel
                    tint: tile.tone
                }
                Item { Layout.fillWidth: true }
            }
            Label {
                objectName: "movementWho"
                Layout.fillWidth: true
                text: tile.userName + " • " + tile.dateText
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
                elide: Text.ElideRight
            }
            Label {
                objectName: "movementNotes"
                Layout.fillWidth: true
                visible: tile.notes !== ""
                text: tile.notes
                color: AppTheme.grey
                font.italic: true
                font.pixelSize: AppTheme.bodySmallSize
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }

        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: quantityLabel.implicitWidth + 20
            implicitHeight: quantityLabel.implicitHeight + 10
            radius: 8
            color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, AppTheme.isDark ? 0.22 : 0.12)
            Label {
                id: quantityLabel
                objectName: "movementQuantity"
                anchors.centerIn: parent
                text: tile.quantityText
                color: tile.ink
                font.weight: Font.Bold
                font.pixelSize: AppTheme.bodyLargeSize
            }
        }
    }
}
