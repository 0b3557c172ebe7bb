pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// The wizard's progress: one circle per step joined by lines. Steps up to
// the current one are filled with the accent; finished ones hold a check
// mark, the others their number.
Row {
    id: root
    property int step: 0
    property int count: 3

    readonly property color faint: AppTheme.isDark ? Qt.rgba(1, 1, 1, 0.16) : Qt.rgba(0, 0, 0, 0.10)

    Repeater {
        model: root.count
        Row {
            id: cell
            required property int index
            readonly property bool reached: index <= root.step

            Rectangle {
                objectName: "stepCircle_" + cell.index
                width: 32
                height: 32
                radius: 16
                color: cell.reached ? AppTheme.primary : root.faint
                Icon {
                    anchors.centerIn: parent
                    visible: cell.index < root.step
                    glyph: Icons.check
                    size: 18
                    color: "white"
                }
                Label {
                    anchors.centerIn: parent
                    visible: cell.index >= root.step
                    text: cell.index + 1
                    font.weight: Font.Bold
                    color: cell.reached ? "white" : AppTheme.grey
                }
            }
            Rectangle {
                visible: cell.index < root.count - 1
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 2
                color: cell.index < root.step ? AppTheme.primary : root.faint
            }
        }
    }
}
