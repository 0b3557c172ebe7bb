import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One cash movement: the type's tinted icon, its label and time, the
// comment (two lines at most), who recorded it, and the signed amount.
Item {
    id: root
    required property bool isCashIn
    required property real amount
    required property string comment
    required property string userName
    required property string createdAtText
    readonly property color tint: isCashIn ? AppTheme.success : AppTheme.error

    implicitHeight: row.implicitHeight + 24

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 36
            height: 36
            radius: 8
            color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
            Icon {
                anchors.centerIn: parent
                glyph: root.isCashIn ? "\ue0b5" : "\ue0b2"
                size: 20
                color: root.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 8
                Label {
                    text: qsTr(root.isCashIn ? "shift.cash_in" : "shift.cash_out")
                    font.weight: Font.DemiBold
                }
                Label {
                    text: root.createdAtText
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodySmallSize
                }
            }
            Label {
                Layout.fillWidth: true
                visible: root.comment !== ""
                text: root.comment
                maximumLineCount: 2
                wrapMode: Text.WordWrap
                elide: Text.ElideRight
            }
            Label {
                text: qsTr("common.by") + ": " + root.userName
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
            }
        }
        Label {
            text: (root.isCashIn ? "+" : "-") + UiFormat.money(root.amount)
            color: root.tint
            font.weight: Font.Bold
            font.pixelSize: AppTheme.bodyLargeSize
        }
    }
}
