pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Shifts

// The shift history in a bordered card: a tinted header row, then one row
// per shift, newest opening first, each with a button for its details. On
// a narrow page a header or a date takes a second line rather than run
// into its neighbour; every cell keeps a gap before the next.
Rectangle {
    id: root
    required property ShiftController controller
    readonly property var columnWidths: [0.11, 0.12, 0.12, 0.17, 0.12, 0.17, 0.09, 0.10]
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    signal detailsRequested(int row)

    implicitHeight: header.height + rows.implicitHeight + 2
    radius: 12
    color: AppTheme.isDark ? "#1B2A47" : "white"
    border.width: 1
    border.color: lineColor
    clip: true

    Rectangle {
        id: header
        x: 1
        y: 1
        width: parent.width - 2
        height: 44
        radius: 12
        color: Qt.tint(root.color, Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b,
                                            AppTheme.isDark ? 0.12 : 0.05))
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 12
            color: parent.color
        }
        Row {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            Repeater {
                model: ["common.status", "shift.terminal", "shift.opened_by", "shift.opened_at",
                        "shift.closed_by", "shift.closed_at", "shift.duration", "common.view_details"]
                Label {
                    required property int index
                    required property string modelData
                    width: (header.width - 32) * root.columnWidths[index]
                    height: header.height
                    verticalAlignment: Text.AlignVCenter
                    rightPadding: 8
                    text: qsTr(modelData)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.weight: Font.DemiBold
                    font.pixelSize: 13
                }
            }
        }
    }

    Column {
        id: rows
        objectName: "shiftHistoryRows"
        anchors.top: header.bottom
        x: 1
        width: parent.width - 2
        Repeater {
            model: root.controller.shifts
            delegate: Item {
                id: line
                required property int index
                required property bool isOpen
                required property string posName
                required property string userName
                required property string openedAtText
                required property string closedByText
                required property string closedAtText
                required property string durationText
                objectName: "historyRow_" + index
                width: rows.width
                height: 48

                Rectangle {
                    width: parent.width
                    height: 1
                    color: root.lineColor
                }
                Row {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    readonly property real cells: width

                    Item {
                        width: parent.cells * root.columnWidths[0]
                        height: parent.height
                        ShiftStatusBadge {
                            anchors.verticalCenter: parent.verticalCenter
                            isOpen: line.isOpen
                        }
                    }
                    Repeater {
                        model: [line.posName, line.userName, line.openedAtText, line.closedByText,
                                line.closedAtText, line.durationText]
                        Label {
                            required property int index
                            required property string modelData
                            width: (rows.width - 32) * root.columnWidths[index + 1]
                            height: line.height
                            verticalAlignment: Text.AlignVCenter
                            rightPadding: 8
                            text: modelData
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: AppTheme.bodyMediumSize
                        }
                    }
                    Item {
                        width: parent.cells * root.columnWidths[7]
                        height: parent.height
                        Button {
                            objectName: "viewShift_" + line.index
                            anchors.verticalCenter: parent.verticalCenter
                            flat: true
                            font.capitalization: Font.MixedCase
                            text: qsTr("common.view")
                            onClicked: root.detailsRequested(line.index)
                        }
                    }
                }
            }
        }
    }
}
