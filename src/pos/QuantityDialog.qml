import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// Asks for the measured amount of a product sold by fraction, keyed on the
// keypad (3 decimals) or typed; shows what it comes to and confirms it.
CounterDialog {
    id: root
    property QuantityForm form

    maxWidth: 340
    shown: form !== null && form.isOpen
    onDismissed: form.closeForm()
    onOpened: body.forceActiveFocus()

    contentItem: ColumnLayout {
        objectName: "quantityDialog"
        id: body
        spacing: 12
        // Holds the keyboard while the dialog is up, so a scan cannot reach
        // the page under it; the amount comes from the keypad only.
        focus: true

        ColumnLayout {
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.form ? root.form.title : ""
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
            Label {
                objectName: "quantityProductName"
                Layout.fillWidth: true
                text: root.form ? root.form.productName : ""
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
                elide: Text.ElideRight
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            radius: 12
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.08)
            border.width: 1
            border.color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.4)
            Row {
                anchors.centerIn: parent
                spacing: 8
                Label {
                    objectName: "quantityAmount"
                    anchors.baseline: suffix.baseline
                    text: root.form ? root.form.amountDisplay : "0"
                    font.pixelSize: 34
                    font.weight: Font.Bold
                }
                Label {
                    id: suffix
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.form ? root.form.unitSuffix : ""
                    color: AppTheme.grey
                    font.pixelSize: 20
                }
            }
        }
        Label {
            objectName: "quantityPreview"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            horizontalAlignment: Text.AlignHCenter
            // Keeps its line while empty, so the keypad does not jump.
            opacity: root.form && root.form.previewText !== "" ? 1 : 0
            text: root.form && root.form.previewText !== "" ? root.form.previewText : " "
            color: AppTheme.accentInk
            font.pixelSize: AppTheme.bodyMediumSize
            font.weight: Font.DemiBold
        }
        NumericKeypad {
            objectName: "quantityKeypad"
            Layout.fillWidth: true
            keyHeight: 50
            decimals: root.form ? root.form.amountDecimals : 3
            onKeyPressed: (key) => root.form.pressKey(key)
            onBackspacePressed: root.form.backspace()
            onClearPressed: root.form.clearAmount()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12
            ActionButton {
                objectName: "quantityCancelButton"
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.form.closeForm()
            }
            ActionButton {
                objectName: "quantityConfirmButton"
                label: qsTr("common.confirm")
                pressAction: root.form && root.form.canConfirm ? () => root.form.requestConfirm() : null
            }
        }
    }
}
