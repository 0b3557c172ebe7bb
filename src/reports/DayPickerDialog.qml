pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// A calendar that picks one day between a first and a last day. open()
// shows it on a day; a tapped day gives picked(year, month, day) and
// closes it; Cancel, Escape or a tap outside give nothing.
Dialog {
    id: root
    objectName: "dayPickerDialog"
    // Months 1 to 12.
    property int firstYear: 2020
    property int firstMonth: 1
    property int firstDay: 1
    property int lastYear: 2100
    property int lastMonth: 12
    property int lastDay: 31
    property int shownYear: 2020
    property int shownMonth: 1   // 1 to 12
    property int chosenYear: 0
    property int chosenMonth: 0
    property int chosenDay: 0

    signal picked(int year, int month, int day)

    // `days` as ReportsController.pickerDays gives it.
    function openOn(days: var) {
        firstYear = days.firstYear; firstMonth = days.firstMonth; firstDay = days.firstDay
        lastYear = days.lastYear; lastMonth = days.lastMonth; lastDay = days.lastDay
        chosenYear = days.year; chosenMonth = days.month; chosenDay = days.day
        shownYear = days.year; shownMonth = days.month
        open()
    }
    function key(y: int, m: int, d: int): int { return y * 10000 + m * 100 + d }
    function pickable(y: int, m: int, d: int): bool {
        const k = key(y, m, d)
        return k >= key(firstYear, firstMonth, firstDay) && k <= key(lastYear, lastMonth, lastDay)
    }
    function moveMonth(step: int) {
        let m = shownMonth + step, y = shownYear
        if (m < 1) { m = 12; --y }
        if (m > 12) { m = 1; ++y }
        shownMonth = m
        shownYear = y
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 16
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.dialog
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                enabled: root.shownYear * 100 + root.shownMonth > root.firstYear * 100 + root.firstMonth
                contentItem: Icon { glyph: "\ue408"; color: AppTheme.text }
                onClicked: root.moveMonth(-1)
            }
            Label {
                objectName: "shownMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grid.title
                font.weight: Font.Bold
                font.pixelSize: AppTheme.titleMediumSize
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: root.shownYear * 100 + root.shownMonth < root.lastYear * 100 + root.lastMonth
                contentItem: Icon { glyph: "\ue409"; color: AppTheme.text }
                onClicked: root.moveMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            Layout.preferredWidth: 300
            year: root.shownYear
            month: root.shownMonth - 1
            locale: Qt.locale(UiFormat.localeCode)
            delegate: AbstractButton {
                id: cell
                required property int day
                required property int month   // 0 to 11
                required property int year
                readonly property bool inMonth: month === grid.month
                readonly property bool canPick: inMonth && root.pickable(year, month + 1, day)
                readonly property bool chosen: year === root.chosenYear && month + 1 === root.chosenMonth
                                               && day === root.chosenDay
                objectName: inMonth ? "day" + day : ""
                implicitHeight: 36
                enabled: canPick
                opacity: inMonth ? (canPick ? 1 : 0.35) : 0
                background: Rectangle {
                    radius: 18
                    color: cell.chosen ? AppTheme.primary
                                       : (cell.hovered ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g,
                                                                 AppTheme.primary.b, 0.12) : "transparent")
                }
                contentItem: Label {
                    text: cell.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: cell.chosen ? "white" : AppTheme.text
                }
                onClicked: {
                    root.picked(year, month + 1, day)
                    root.close()
                }
            }
        }
        Button {
            objectName: "dayPickerCancel"
            Layout.alignment: Qt.AlignRight
            flat: true
            text: qsTr("common.cancel")
            onClicked: root.close()
        }
    }
}
