import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// An amount field of the shift dialogs: the label above an outlined box
// holding the currency symbol and a blank before the amount (after it for
// the currencies written that way), the hint while empty, and the field's
// message under it. `value` is the form's text; every change, typed,
// pasted or from a keypad writing into `text`, goes to `edited`, and the
// box then shows what the form kept (only digits and the point stay, a
// comma turned into the point).
ColumnLayout {
    id: root
    property string label
    property string hint
    property string error: ""
    property string value
    property alias text: input.text
    property alias input: input

    signal edited(string text)

    spacing: 6

    onValueChanged: if (input.text !== root.value) input.text = root.value

    Label {
        text: root.label
        visible: text !== ""
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: input.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 4
        color: "transparent"
        border.width: input.activeFocus ? 2 : 1
        border.color: root.error !== "" ? AppTheme.error
                                        : (input.activeFocus ? AppTheme.primary : AppTheme.grey)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 0

            Label {
                objectName: "currencyPrefix"
                visible: !UiFormat.symbolAfterAmount
                text: UiFormat.currencySymbolPrefix
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodyLargeSize
            }
            TextInput {
                id: input
                objectName: root.objectName + "Input"
                Layout.fillWidth: true
                clip: true
                activeFocusOnTab: true
                color: AppTheme.text
                selectionColor: AppTheme.primary
                selectedTextColor: "white"
                selectByMouse: true
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                font.pixelSize: AppTheme.bodyLargeSize
                font.family: AppTheme.fontFamily
                text: root.value
                onTextChanged: {
                    if (text === root.value)
                        return
                    root.edited(text)
                    // What the form did not keep goes from the box too.
                    if (text !== root.value)
                        text = root.value
                }

                Text {
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === "" && !input.inputMethodComposing
                    text: root.hint
                    color: AppTheme.grey
                    font: input.font
                    elide: Text.ElideRight
                }
            }
            Label {
                objectName: "currencySuffix"
                visible: UiFormat.symbolAfterAmount
                text: " " + UiFormat.currencySymbolPrefix.trim()
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodyLargeSize
            }
        }

        TapHandler {
            onTapped: input.forceActiveFocus()
        }
    }

    Label {
        objectName: root.objectName + "Error"
        Layout.fillWidth: true
        visible: root.error !== ""
        text: root.error
        color: AppTheme.error
        font.pixelSize: AppTheme.bodySmallSize
        wrapMode: Text.WordWrap
    }
}
