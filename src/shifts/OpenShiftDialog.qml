pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts

// Opens a shift for the session: the terminal (among the active ones) and
// the cash counted into the drawer, typed or tapped on the keypad. Its
// state is the controller's OpenShiftForm, opened afresh each time the
// dialog shows; the form closes itself after the opening, whatever its
// outcome (the controller tells it). Other features open this dialog by
// name: SharedDialogs.open("openShift").
ShiftDialogFrame {
    id: root
    objectName: "openShiftDialog"
    required property ShiftController controller
    readonly property OpenShiftForm form: controller ? controller.openShiftForm : null

    titleText: qsTr("shift.open")
    maxWidth: 400
    confirmLabel: qsTr("shift.open")
    busy: form ? form.busy : false
    keypad: keys
    confirmAction: () => root.form.requestSubmit()

    onAboutToShow: if (form) form.open()
    onClosed: if (form) form.closeForm()
    Connections {
        target: root.form
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    Label {
        text: qsTr("shift.select_terminal")
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: terminals.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }
    ComboBox {
        id: terminals
        objectName: "terminalChoice"
        Layout.fillWidth: true
        // A tap leaves the keyboard with the dialog, so Enter still opens.
        focusPolicy: Qt.TabFocus
        implicitHeight: 48
        model: root.form ? root.form.terminals : null
        textRole: "name"
        valueRole: "id"
        currentIndex: root.form ? root.form.chosenRow : -1
        displayText: currentIndex < 0 ? qsTr("shift.select_terminal") : currentText
        onActivated: index => root.form.chosenRow = index

        delegate: ItemDelegate {
            required property int index
            required property string name
            objectName: "terminal_" + index
            width: terminals.width
            text: name
            highlighted: terminals.highlightedIndex === index
        }

        contentItem: RowLayout {
            spacing: 10
            Item { implicitWidth: 2 }
            Icon {
                glyph: "\ue30a"  // a terminal
                size: 20
                color: AppTheme.grey
            }
            Label {
                objectName: "terminalChoiceText"
                Layout.fillWidth: true
                text: terminals.displayText
                color: terminals.currentIndex < 0 ? AppTheme.grey : AppTheme.text
                font.pixelSize: AppTheme.bodyLargeSize
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
            }
        }
        background: Rectangle {
            radius: 4
            color: "transparent"
            border.width: terminals.activeFocus ? 2 : 1
            border.color: root.form && root.form.terminalError !== ""
                          ? AppTheme.error
                          : (terminals.activeFocus ? AppTheme.primary : AppTheme.grey)
        }
    }
    Label {
        objectName: "terminalError"
        Layout.fillWidth: true
        visible: text !== ""
        text: root.form ? root.form.terminalError : ""
        color: AppTheme.error
        font.pixelSize: AppTheme.bodySmallSize
        wrapMode: Text.WordWrap
    }

    Rectangle {
        objectName: "noTerminalsNotice"
        Layout.fillWidth: true
        visible: root.form ? root.form.noActiveTerminals : false
        implicitHeight: notice.implicitHeight + 24
        radius: 8
        color: Qt.rgba(AppTheme.error.r, AppTheme.error.g, AppTheme.error.b, 0.1)
        border.width: 1
        border.color: Qt.rgba(AppTheme.error.r, AppTheme.error.g, AppTheme.error.b, 0.4)
        RowLayout {
            id: notice
            anchors.fill: parent
            anchors.margins: 12
            spacing: 10
            Icon {
                Layout.alignment: Qt.AlignTop
                glyph: Icons.warning
                size: 20
                color: AppTheme.error
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("shift.no_devices")
                color: AppTheme.error
                wrapMode: Text.WordWrap
            }
        }
    }

    AmountField {
        id: amount
        objectName: "openingCash"
        Layout.fillWidth: true
        Layout.topMargin: 4
        label: qsTr("shift.initial_cash")
        hint: qsTr("shift.initial_cash_hint")
        value: root.form ? root.form.amount : ""
        onEdited: text => root.form.amount = text
    }

    NumericKeypad {
        id: keys
        objectName: "openShiftKeypad"
        Layout.fillWidth: true
        target: amount
        decimals: 2
        keyHeight: 40
    }
}
