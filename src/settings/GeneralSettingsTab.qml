pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Settings

// The General tab: the store's business details, receipt texts, tax and
// logo on the left; the appearance and about cards in a 300 px column on
// the right. Every field writes into the controller's form, so unsaved
// text survives leaving the page; only the save button stores it. The logo
// actions and the dark-mode switch take effect at once.
Flickable {
    id: root
    objectName: "generalSettingsTab"
    required property StoreSettingsController controller

    clip: true
    contentWidth: width
    contentHeight: columns.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    // A line of the about card: the label in grey, the value in semi-bold.
    component AboutRow: RowLayout {
        id: aboutRow
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: aboutRow.label
            color: AppTheme.grey
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: aboutRow.value
            font.weight: Font.DemiBold
            // A long address shrinks rather than lose its start.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
        }
    }

    RowLayout {
        id: columns
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        SettingsSectionCard {
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            title: qsTr("settings.business_info")
            iconGlyph: Icons.store

            LabeledTextField {
                id: nameField
                objectName: "storeNameField"
                Layout.fillWidth: true
                label: qsTr("setup.store_name")
                hint: qsTr("setup.store_name_hint")
                iconGlyph: Icons.store
                text: (root.controller?.name.text ?? "")
                onEdited: text => root.controller.name.text = text
                onAccepted: phoneField.input.forceActiveFocus()
            }

            RowLayout {
                spacing: 12
                LabeledTextField {
                    id: phoneField
                    objectName: "storePhoneField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.store_phone")
                    iconGlyph: Icons.phone
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    text: (root.controller?.phone.text ?? "")
                    onEdited: text => root.controller.phone.text = text
                    onAccepted: emailField.input.forceActiveFocus()
                }
                LabeledTextField {
                    id: emailField
                    objectName: "storeEmailField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.store_email")
                    iconGlyph: Icons.mail
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    text: (root.controller?.email.text ?? "")
                    onEdited: text => root.controller.email.text = text
                    onAccepted: addressField.input.forceActiveFocus()
                }
            }

            LabeledTextField {
                id: addressField
                objectName: "storeAddressField"
                Layout.fillWidth: true
                label: qsTr("settings.store_address")
                iconGlyph: Icons.place
                text: (root.controller?.address.text ?? "")
                onEdited: text => root.controller.address.text = text
                onAccepted: headerField.input.forceActiveFocus()
            }

            // The receipt's header and footer side by side; on a narrow card
            // one under the other, so their hints show whole.
            GridLayout {
                Layout.fillWidth: true
                columns: width < 520 ? 1 : 2
                columnSpacing: 12
                rowSpacing: 14
                LabeledTextField {
                    id: headerField
                    objectName: "receiptHeaderField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.receipt_header_line")
                    hint: (root.controller?.headerHint ?? "")
                    iconGlyph: Icons.receipt
                    text: (root.controller?.headerLine.text ?? "")
                    onEdited: text => root.controller.headerLine.text = text
                    onAccepted: footerField.input.forceActiveFocus()
                }
                LabeledTextField {
                    id: footerField
                    objectName: "receiptFooterField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.receipt_footer_line")
                    hint: qsTr("settings.receipt_footer_line_hint")
                    iconGlyph: Icons.receipt
                    text: (root.controller?.footerLine.text ?? "")
                    onEdited: text => root.controller.footerLine.text = text
                    onAccepted: taxNameField.input.forceActiveFocus()
                }
            }

            // Tax name, rate and type side by side; on a narrow card the
            // type goes under the other two.
            GridLayout {
                id: taxRow
                readonly property bool narrow: width < 520
                Layout.fillWidth: true
                columns: narrow ? 2 : 3
                columnSpacing: 12
                rowSpacing: 14
                LabeledTextField {
                    id: taxNameField
                    objectName: "taxNameField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.tax_name")
                    hint: qsTr("settings.tax_name")
                    text: (root.controller?.taxName.text ?? "")
                    onEdited: text => root.controller.taxName.text = text
                    onAccepted: taxRateField.input.forceActiveFocus()
                }
                LabeledTextField {
                    id: taxRateField
                    objectName: "taxRateField"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: qsTr("settings.tax_rate")
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9.,]*/ }
                    text: (root.controller?.taxRate.text ?? "")
                    onEdited: text => root.controller.taxRate.text = text
                    trailing: Label {
                        rightPadding: 8
                        text: "%"
                        color: AppTheme.grey
                        font.pixelSize: AppTheme.bodyLargeSize
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.columnSpan: taxRow.narrow ? 2 : 1
                    Layout.alignment: Qt.AlignTop
                    spacing: 6
                    Label {
                        text: qsTr("settings.tax_type")
                        font.pixelSize: AppTheme.bodySmallSize
                        font.weight: Font.DemiBold
                        color: AppTheme.grey
                    }
                    ComboBox {
                        id: taxTypeBox
                        objectName: "taxTypeBox"
                        Layout.fillWidth: true
                        implicitHeight: 48
                        topInset: 0
                        bottomInset: 0
                        focusPolicy: Qt.StrongFocus
                        // In TaxType order: exclusive, inclusive.
                        model: [qsTr("settings.tax_type_exclusive"), qsTr("settings.tax_type_inclusive")]
                        currentIndex: (root.controller?.taxType ?? 0)
                        onActivated: index => root.controller.taxType = index
                        // Outlined like the text fields beside it.
                        background: Rectangle {
                            radius: 4
                            color: "transparent"
                            border.width: taxTypeBox.activeFocus ? 2 : 1
                            border.color: taxTypeBox.activeFocus ? AppTheme.primary : AppTheme.grey
                        }
                    }
                }
            }

            StoreLogoCard {
                Layout.fillWidth: true
                controller: root.controller
            }

            ActionButton {
                objectName: "saveStoreButton"
                Layout.alignment: Qt.AlignRight
                Layout.fillWidth: false
                Layout.preferredWidth: Math.max(200, implicitContentWidth + 48)
                label: qsTr("settings.save")
                iconGlyph: Icons.check
                busy: (root.controller?.saving ?? false)
                pressAction: () => root.controller.save()
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 300
            Layout.maximumWidth: 300
            spacing: 16

            SettingsSectionCard {
                title: qsTr("settings.appearance")
                iconGlyph: "\ue40a"  // palette

                RowLayout {
                    spacing: 10
                    Icon {
                        glyph: AppSettings.isDarkMode ? "\ue51c" : "\ue518"  // dark / light mode
                        size: 22
                        color: AppTheme.icon
                    }
                    SwitchRow {
                        objectName: "darkModeRow"
                        label: qsTr("settings.dark_mode")
                        checked: AppSettings.isDarkMode
                        onToggled: on => AppSettings.isDarkMode = on
                    }
                }
            }

            SettingsSectionCard {
                title: qsTr("settings.about")
                iconGlyph: Icons.info

                AboutInfo { id: about }

                AboutRow { label: qsTr("settings.version"); value: about.version }
                AboutRow { label: qsTr("app.name"); value: about.systemName }
                AboutRow {
                    objectName: "supportEmailRow"
                    label: qsTr("app.support_email")
                    value: about.supportEmail
                }
            }
        }
    }
}
