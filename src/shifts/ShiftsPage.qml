pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts
import Sorvanta.Spreadsheets

// The shifts page of the main layout: the session's open shift with its
// cash figures and movements, the shift and cash buttons by the user's
// keys, and the shift history with each shift's details. Everything shown
// is the controller's and the session's; the page only forwards.
Item {
    id: root
    objectName: "shiftsPage"
    // Registered by the main layout; this page shows it.
    required property ShiftController controller
    readonly property ShiftController shifts: controller

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("shift.title")
            ActionButton {
                objectName: "openShiftButton"
                visible: root.shifts.canOpen
                width: implicitWidth
                implicitWidth: 170
                buttonHeight: 40
                iconGlyph: "\ue8b5"
                label: qsTr("shift.open")
                pressAction: () => openDialog.open()
            }
            ActionButton {
                objectName: "closeShiftButton"
                visible: root.shifts.canClose
                width: implicitWidth
                implicitWidth: 170
                buttonHeight: 40
                buttonColor: AppTheme.error
                iconGlyph: "\ue8b5"
                label: qsTr("shift.close")
                pressAction: () => {
                    root.shifts.closeShiftForm.openForSessionShift()
                    closeDialog.open()
                }
            }
            ExcelExportMenu {
                objectName: "shiftsExportMenu"
                visible: root.shifts.canExport
                actions: root.shifts.workbook
            }
        }

        ScrollView {
            id: scroll
            objectName: "shiftsBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 16

                Item { Layout.preferredHeight: 0 }

                Rectangle {
                    objectName: "activeShiftCard"
                    visible: root.shifts.hasShift
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: active.implicitHeight + 32
                    radius: 12
                    color: AppTheme.isDark ? "#1B2A47" : "white"
                    border.width: 1.5
                    border.color: AppTheme.success

                    ColumnLayout {
                        id: active
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 6
                        RowLayout {
                            spacing: 8
                            Rectangle {
                                width: 10
                                height: 10
                                radius: 5
                                color: AppTheme.success
                            }
                            Label {
                                text: qsTr("shift.active")
                                font.pixelSize: AppTheme.titleLargeSize
                                font.weight: Font.Bold
                            }
                        }
                        Label {
                            objectName: "activeShiftLine"
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            color: AppTheme.grey
                            text: qsTr("shift.opened_by") + ": " + root.shifts.shiftUserName
                                  + "  |  " + qsTr("shift.duration") + ": " + root.shifts.shiftDurationText
                                  + "  |  " + qsTr("shift.net_sales") + ": "
                                  + UiFormat.money(root.shifts.netSales)
                        }
                    }
                }

                CashMovementsCard {
                    visible: root.shifts.hasShift
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    controller: root.shifts
                    onCashRequested: cashIn => {
                        cashDialog.cashIn = cashIn
                        cashDialog.open()
                    }
                }

                Label {
                    Layout.leftMargin: 16
                    text: qsTr("shift.history")
                    font.pixelSize: AppTheme.titleLargeSize
                    font.weight: Font.Bold
                }

                Item {
                    visible: root.shifts.isLoading
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    LoadingSpinner {
                        anchors.centerIn: parent
                        size: 25
                    }
                }

                ShiftHistoryTable {
                    objectName: "shiftHistory"
                    visible: !root.shifts.isLoading && root.shifts.shifts.count > 0
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    controller: root.shifts
                    onDetailsRequested: row => {
                        if (root.shifts.openDetails(row))
                            detailsDialog.open()
                    }
                }

                Item {
                    objectName: "noShifts"
                    visible: !root.shifts.isLoading && root.shifts.shifts.count === 0
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    Column {
                        anchors.centerIn: parent
                        spacing: 12
                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            glyph: Icons.inbox
                            size: 48
                            color: AppTheme.grey
                        }
                        Label {
                            text: qsTr("common.no_data")
                            color: AppTheme.grey
                        }
                    }
                }

                Item { Layout.preferredHeight: 8 }
            }
        }
    }

    OpenShiftDialog {
        id: openDialog
        controller: root.shifts
    }
    CashMovementDialog {
        id: cashDialog
        controller: root.shifts
    }
    CloseShiftDialog {
        id: closeDialog
        controller: root.shifts
        onDone: closed => { if (closed && detailsDialog.visible) detailsDialog.close() }
    }
    ShiftDetailsDialog {
        id: detailsDialog
        controller: root.shifts
        onCloseRequested: {
            if (detailsDialog.details && detailsDialog.details.openClose(root.shifts.closeShiftForm))
                closeDialog.open()
        }
    }
}
