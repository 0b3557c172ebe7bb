pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Shifts

// The session shift's cash: the title with the cash-in and cash-out
// buttons (each by its key), the four figure tiles and the movements,
// newest first.
ColumnLayout {
    id: root
    required property ShiftController controller
    readonly property color cardColor: AppTheme.isDark ? "#1B2A47" : "white"
    readonly property color lineColor: Qt.rgba(AppTheme.grey.r, AppTheme.grey.g, AppTheme.grey.b, 0.3)

    signal cashRequested(bool cashIn)

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: qsTr("shift.cash_movements")
            font.pixelSize: AppTheme.titleLargeSize
            font.weight: Font.Bold
        }
        ActionButton {
            objectName: "cashInButton"
            visible: root.controller.canCashIn
            Layout.fillWidth: false
            implicitWidth: 190
            buttonHeight: 36
            buttonColor: AppTheme.success
            iconGlyph: "\ue0b5"
            label: qsTr("shift.cash_in")
            pressAction: () => root.cashRequested(true)
        }
        ActionButton {
            objectName: "cashOutButton"
            visible: root.controller.canCashOut
            Layout.fillWidth: false
            implicitWidth: 190
            buttonHeight: 36
            buttonColor: AppTheme.error
            iconGlyph: "\ue0b2"
            label: qsTr("shift.cash_out")
            pressAction: () => root.cashRequested(false)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        CashFigureTile {
            objectName: "initialCashTile"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("shift.initial_cash")
            amount: root.controller.initialCash
            tint: AppTheme.primary
        }
        CashFigureTile {
            objectName: "cashInTile"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("shift.cash_in")
            amount: root.controller.cashInTotal
            tint: AppTheme.success
        }
        CashFigureTile {
            objectName: "cashOutTile"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("shift.cash_out")
            amount: root.controller.cashOutTotal
            tint: AppTheme.error
        }
        CashFigureTile {
            objectName: "expectedCashTile"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            label: qsTr("shift.expected_cash")
            amount: root.controller.expectedCash
            tint: "#FE9901"
            highlighted: true
        }
    }

    Rectangle {
        objectName: "cashMovementList"
        Layout.fillWidth: true
        implicitHeight: root.controller.cashMovements.count > 0 ? movements.implicitHeight + 2 : 140
        radius: 12
        color: root.cardColor
        border.width: 1
        border.color: root.lineColor

        Column {
            id: movements
            x: 1
            y: 1
            width: parent.width - 2
            visible: root.controller.cashMovements.count > 0
            Repeater {
                model: root.controller.cashMovements
                delegate: Column {
                    id: entry
                    required property int index
                    required property bool isCashIn
                    required property real amount
                    required property string comment
                    required property string userName
                    required property string createdAtText
                    width: movements.width
                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: 1
                        color: root.lineColor
                    }
                    CashMovementTile {
                        objectName: "movement_" + entry.index
                        width: parent.width
                        isCashIn: entry.isCashIn
                        amount: entry.amount
                        comment: entry.comment
                        userName: entry.userName
                        createdAtText: entry.createdAtText
                    }
                }
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 8
            visible: root.controller.cashMovements.count === 0
            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: Icons.inbox
                size: 40
                color: AppTheme.grey
            }
            Label {
                objectName: "noMovements"
                text: qsTr("common.no_data")
                color: AppTheme.grey
            }
        }
    }
}
