pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The discount on the whole cart: one of the stored presets, or an amount
// typed (or keyed) on the spot. "Apply" writes the choice into the cart;
// "Remove" (while the cart has a discount) clears it.
CounterDialog {
    id: root
    property CartDiscountForm form

    maxWidth: 420
    shown: form !== null && form.isOpen
    onDismissed: form.closeForm()

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    contentItem: ColumnLayout {
        objectName: "discountDialog"
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                width: 36
                height: 36
                radius: 8
                color: root.tint(AppTheme.primary, 15 / 255)
                Icon {
                    anchors.centerIn: parent
                    glyph: "\ueb58"  // percent
                    size: 20
                    color: AppTheme.accentInk
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.add_discount")
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "discountCloseButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.form.closeForm()
            }
        }

        Label {
            text: qsTr("discount.preset_list")
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
        }
        LoadingSpinner {
            Layout.alignment: Qt.AlignHCenter
            visible: root.form !== null && root.form.isLoading
            size: 16
        }
        Label {
            objectName: "noPresets"
            Layout.fillWidth: true
            visible: root.form !== null && !root.form.isLoading && root.form.presets.count === 0
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("discount.no_presets")
            color: AppTheme.grey
        }
        Flickable {
            objectName: "presetTiles"
            visible: root.form !== null && !root.form.isLoading && root.form.presets.count > 0
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(tiles.implicitHeight, 140)
            contentWidth: width
            contentHeight: tiles.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Flow {
                id: tiles
                width: parent.width
                spacing: 8
                Repeater {
                    model: root.form ? root.form.presets : null
                    AbstractButton {
                        id: tile
                        required property int index
                        required property string presetId
                        required property string name
                        required property bool isPercentage
                        required property string tileValueText
                        readonly property color tone: tile.isPercentage ? AppTheme.primary : "#FE9901"
                        readonly property bool chosen: !root.form.isManual
                                                       && root.form.selectedPresetId === tile.presetId
                        objectName: "preset_" + tile.index
                        width: (tiles.width - 16) / 3
                        height: 58
                        focusPolicy: Qt.NoFocus
                        onClicked: root.form.selectPreset(tile.index)
                        contentItem: ColumnLayout {
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: tile.tileValueText
                                color: tile.chosen ? tile.tone : AppTheme.text
                                font.pixelSize: AppTheme.titleMediumSize
                                font.weight: Font.Bold
                                elide: Text.ElideRight
                                Behavior on color { ColorAnimation { duration: 150 } }
                            }
                            Label {
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: tile.name
                                color: tile.chosen ? tile.tone : AppTheme.grey
                                font.pixelSize: AppTheme.bodySmallSize
                                elide: Text.ElideRight
                                Behavior on color { ColorAnimation { duration: 150 } }
                            }
                        }
                        background: Rectangle {
                            radius: 10
                            color: tile.chosen ? root.tint(tile.tone, 20 / 255)
                                               : (AppTheme.isDark ? "#1B2A47" : "#F5F5F5")
                            border.width: 1.5
                            border.color: tile.chosen ? tile.tone : "transparent"
                            Behavior on color { ColorAnimation { duration: 150 } }
                            Behavior on border.color { ColorAnimation { duration: 150 } }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            Layout.topMargin: 4
            color: Qt.rgba(0.62, 0.62, 0.62, 0.3)
        }
        Label {
            text: qsTr("discount.manual")
            color: AppTheme.grey
            font.pixelSize: AppTheme.bodySmallSize
            font.weight: Font.DemiBold
        }
        // The amount, with the currency symbol before it (or after it for the
        // currencies written that way).
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 48
            radius: 4
            color: "transparent"
            border.width: amountInput.activeFocus ? 2 : 1
            border.color: amountInput.activeFocus ? AppTheme.primary : AppTheme.grey
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 0
                Label {
                    visible: !UiFormat.symbolAfterAmount
                    text: UiFormat.currencySymbolPrefix
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
                TextInput {
                    id: amountInput
                    objectName: "discountAmountField"
                    Layout.fillWidth: true
                    clip: true
                    color: AppTheme.text
                    selectionColor: AppTheme.primary
                    selectedTextColor: "white"
                    font.pixelSize: AppTheme.bodyLargeSize
                    font.family: AppTheme.fontFamily
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /\d*[.,]?\d{0,2}/ }
                    text: root.form ? root.form.amountText : ""
                    onTextEdited: root.form.typeAmount(text)
                    onActiveFocusChanged: if (activeFocus) root.form.focusAmount()
                    Text {
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: amountInput.text === ""
                        text: qsTr("discount.manual_hint")
                        color: AppTheme.grey
                        font: amountInput.font
                    }
                }
                Label {
                    visible: UiFormat.symbolAfterAmount
                    text: " " + UiFormat.currencySymbolPrefix.trim()
                    color: AppTheme.grey
                    font.pixelSize: AppTheme.bodyLargeSize
                }
            }
        }
        NumericKeypad {
            objectName: "discountKeypad"
            Layout.fillWidth: true
            keyHeight: 40
            decimals: 2
            onKeyPressed: (key) => root.form.pressKey(key)
            onBackspacePressed: root.form.backspace()
            onClearPressed: root.form.clearAmount()
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 12
            AbstractButton {
                id: removeButton
                objectName: "removeDiscountDialogButton"
                visible: root.form !== null && root.form.cartHasDiscount
                implicitHeight: 45
                implicitWidth: removeLabel.implicitWidth + 32
                focusPolicy: Qt.NoFocus
                onClicked: root.form.requestRemove()
                contentItem: Label {
                    id: removeLabel
                    text: qsTr("discount.remove")
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: AppTheme.error
                    font.pixelSize: AppTheme.titleMediumSize
                    font.weight: Font.DemiBold
                }
                background: Rectangle {
                    radius: 8
                    color: removeButton.down ? root.tint(AppTheme.error, 0.12) : "transparent"
                    border.width: 1.5
                    border.color: AppTheme.error
                }
            }
            ActionButton {
                objectName: "applyDiscountButton"
                label: qsTr("discount.apply")
                pressAction: root.form && root.form.canApply ? () => root.form.requestApply() : null
            }
        }
    }
}
