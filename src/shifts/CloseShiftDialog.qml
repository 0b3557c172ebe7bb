pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts

// Closes a shift against the counted cash. The caller opens the
// controller's CloseShiftForm (for the session's shift, or through the
// details for theirs) and then this dialog, which shows the figures that
// will be stored and the difference chip, following every key. `done`
// tells whether a closed shift came back; Cancel, the cross and Escape
// tell nothing.
ShiftDialogFrame {
    id: root
    objectName: "closeShiftDialog"
    required property ShiftController controller
    readonly property CloseShiftForm form: controller ? controller.closeShiftForm : null
    readonly property color chipColor: form && form.balanced ? AppTheme.success : AppTheme.warning

    signal done(bool closed)

    titleText: qsTr("shift.closing")
    maxWidth: 450
    confirmLabel: qsTr("shift.close")
    confirmColor: AppTheme.error
    busy: form ? form.busy : false
    keypad: keys
    confirmAction: () => root.form.requestSubmit()

    onClosed: if (form && form.isOpen) form.closeForm()
    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
        function onFinished(closed) { root.done(closed) }
        function onNoteRequired() {
            note.input.forceActiveFocus()
            root.reveal(note)
        }
    }

    Rectangle {
        objectName: "closingFigures"
        Layout.fillWidth: true
        implicitHeight: figures.implicitHeight + 24
        radius: 8
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.08)
        border.width: 1
        border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.3)

        GridLayout {
            id: figures
            anchors.fill: parent
            anchors.margins: 12
            columns: 2
            rowSpacing: 8
            Label { Layout.fillWidth: true; text: qsTr("shift.total_sales") }
            Label {
                objectName: "closingTotalSales"
                text: root.form ? UiFormat.money(root.form.totalSales) : ""
                font.weight: Font.Bold
            }
            Label {
                Layout.fillWidth: true
                visible: root.form ? root.form.showRefunds : false
                text: qsTr("shift.total_refunds")
            }
            Label {
                objectName: "closingRefunds"
                visible: root.form ? root.form.showRefunds : false
                text: root.form ? UiFormat.money(root.form.refundsTotal) : ""
                font.weight: Font.Bold
                color: AppTheme.error
            }
            Label {
                Layout.fillWidth: true
                visible: root.form ? root.form.showRefunds : false
                text: qsTr("shift.net_sales")
            }
            Label {
                objectName: "closingNetSales"
                visible: root.form ? root.form.showRefunds : false
                text: root.form ? UiFormat.money(root.form.netSales) : ""
                font.weight: Font.Bold
            }
            Label { Layout.fillWidth: true; text: qsTr("shift.expected_cash") }
            Label {
                objectName: "closingExpectedCash"
                text: root.form ? UiFormat.money(root.form.expectedCash) : ""
                font.weight: Font.Bold
            }
            Label { Layout.fillWidth: true; text: qsTr("shift.sales_count") }
            Label {
                objectName: "closingSalesCount"
                text: root.form ? root.form.salesCount : ""
                font.weight: Font.Bold
            }
        }
    }

    AmountField {
        id: counted
        objectName: "countedCash"
        Layout.fillWidth: true
        label: qsTr("shift.actual_cash")
        hint: qsTr("shift.actual_cash_hint")
        error: root.form ? root.form.countedError : ""
        value: root.form ? root.form.counted : ""
        onEdited: text => root.form.counted = text
    }

    NumericKeypad {
        id: keys
        objectName: "closeShiftKeypad"
        Layout.fillWidth: true
        target: counted
        decimals: 2
        keyHeight: 40
    }

    // The chip's room is kept while it is hidden, so the first key that
    // shows it moves nothing (a fast second tap lands where it aimed).
    Item {
        objectName: "differenceRoom"
        Layout.fillWidth: true
        implicitHeight: differenceChip.implicitHeight

        Rectangle {
            id: differenceChip
            objectName: "differenceChip"
            visible: root.form ? root.form.showDifference : false
            implicitWidth: chip.implicitWidth + 24
            implicitHeight: chip.implicitHeight + 12
            width: implicitWidth
            height: implicitHeight
            radius: height / 2
            color: Qt.rgba(root.chipColor.r, root.chipColor.g, root.chipColor.b, 0.12)
            border.width: 1
            border.color: Qt.rgba(root.chipColor.r, root.chipColor.g, root.chipColor.b, 0.5)
            RowLayout {
                id: chip
                anchors.centerIn: parent
                spacing: 6
                Icon {
                    glyph: root.form && root.form.balanced ? Icons.checkCircle : Icons.warning
                    size: 18
                    color: root.chipColor
                }
                Label {
                    objectName: "differenceText"
                    text: root.form ? root.form.differenceText : ""
                    color: root.chipColor
                    font.weight: Font.DemiBold
                }
            }
        }
    }

    NoteField {
        id: note
        objectName: "closeNote"
        Layout.fillWidth: true
        label: qsTr("shift.difference_note")
        hint: qsTr("shift.difference_note_hint")
        error: root.form ? root.form.noteError : ""
        value: root.form ? root.form.note : ""
        onEdited: text => root.form.note = text
    }
}
