pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts

// Records cash put into (cashIn true) or taken out of the drawer of the
// session's shift: an amount above 0 and a comment. Its state is the
// controller's CashMovementForm, opened afresh for the type each time the
// dialog shows; the form closes itself after the save, whatever its
// outcome (the controller reports it).
ShiftDialogFrame {
    id: root
    objectName: "cashMovementDialog"
    required property ShiftController controller
    property bool cashIn: true
    readonly property CashMovementForm form: controller ? controller.cashMovementForm : null
    readonly property color tint: cashIn ? AppTheme.success : AppTheme.error

    titleText: qsTr(cashIn ? "shift.add_cash_in" : "shift.add_cash_out")
    maxWidth: 450
    confirmLabel: qsTr("common.save")
    busy: form ? form.busy : false
    keypad: keys
    confirmAction: () => root.form.requestSubmit()

    leading: Rectangle {
        width: 36
        height: 36
        radius: 8
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.12)
        Icon {
            anchors.centerIn: parent
            glyph: root.cashIn ? "\ue0b5" : "\ue0b2"  // an arrow in, an arrow out
            size: 20
            color: root.tint
        }
    }

    onAboutToShow: if (form) form.openForCashIn(cashIn)
    onClosed: if (form && form.isOpen) form.closeForm()
    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    AmountField {
        id: amount
        objectName: "movementAmount"
        Layout.fillWidth: true
        label: qsTr("shift.amount")
        hint: "0.00"
        error: root.form ? root.form.amount.error : ""
        value: root.form ? root.form.amount.text : ""
        onEdited: text => root.form.amount.text = text
    }

    NumericKeypad {
        id: keys
        objectName: "movementKeypad"
        Layout.fillWidth: true
        target: amount
        decimals: 2
        keyHeight: 40
    }

    NoteField {
        objectName: "movementComment"
        Layout.fillWidth: true
        label: qsTr("shift.comment")
        hint: qsTr("shift.comment_hint")
        error: root.form ? root.form.comment.error : ""
        value: root.form ? root.form.comment.text : ""
        onEdited: text => root.form.comment.text = text
    }
}
