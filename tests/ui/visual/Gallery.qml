import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// Every shared screen part with fixture data, for the visual check.
ApplicationWindow {
    id: window
    width: 1280
    height: 800
    visible: true
    title: "Shared parts"

    Material.theme: AppSettings.isDarkMode ? Material.Dark : Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    Material.background: AppTheme.pageBackground
    Material.foreground: AppTheme.text
    font.family: AppTheme.fontFamily
    font.pixelSize: AppTheme.bodyMediumSize
    color: AppTheme.pageBackground

    component Card: Rectangle {
        default property alias content: inner.data
        property string caption
        color: AppTheme.card
        radius: 8
        implicitWidth: 300
        implicitHeight: inner.implicitHeight + 44
        Label {
            x: 12; y: 8
            text: parent.caption
            color: AppTheme.grey
            font.pixelSize: 12
        }
        ColumnLayout {
            id: inner
            x: 12; y: 30
            width: parent.width - 24
            spacing: 8
        }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: "Products"
            count: 42
            SearchField { width: 260; hint: "Search products"; text: "cof" }
            ActionButton { width: 140; buttonHeight: 40; label: "New"; iconGlyph: "\ue145"; pressAction: () => {} }
        }

        GridLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            columns: 4
            columnSpacing: 16
            rowSpacing: 16

            Card {
                caption: "ActionButton"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                ActionButton { label: "Charge"; iconGlyph: Icons.shoppingCart; pressAction: () => {} }
                ActionButton { label: "Outlined"; outlined: true; pressAction: () => {} }
                ActionButton { label: "Busy"; busy: true; pressAction: () => {} }
                ActionButton { label: "Delete"; buttonColor: AppTheme.error; pressAction: () => {} }
                ActionButton { label: "Disabled (no action)" }
                ActionButton { label: "A very long label that has to be cut with an ellipsis"; buttonHeight: 34; pressAction: () => {} }
            }

            Card {
                caption: "NumericKeypad"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                AppTextField { id: amount; text: "12.50"; Layout.fillWidth: true }
                NumericKeypad { target: amount; keyHeight: 46; Layout.fillWidth: true }
            }

            Card {
                caption: "StockBadge, formatting"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    StockBadge { product: ({ trackStock: true, stock: 0, soldBy: "each" }) }
                    StockBadge { product: ({ trackStock: true, stock: 4, soldBy: "each" }) }
                    StockBadge { product: ({ trackStock: true, stock: 12, soldBy: "each" }) }
                    StockBadge { product: ({ trackStock: true, stock: -2, soldBy: "each" }) }
                    StockBadge { product: ({ trackStock: true, stock: 2500, soldBy: "fraction", unitDisplay: "kg" }) }
                    StockBadge { product: ({ trackStock: false, stock: 0, soldBy: "each" }) }
                }
                Label { text: UiFormat.revision, UiFormat.money(1234567.891) }
                Label { text: UiFormat.revision, UiFormat.money(-5) }
                Label { text: UiFormat.quantity("meter", 150) + "   " + UiFormat.quantity("liter", 1000) }
                Label { text: UiFormat.revision, UiFormat.dateTime(new Date(2025, 0, 5, 15, 7)) }
                Label { text: UiFormat.fill(qsTr("pos.items"), { count: 3 }) }
            }

            Card {
                caption: "Headers, avatar, logo, spinner"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                FormSectionHeader { iconGlyph: Icons.person; title: "Owner account"; Layout.fillWidth: true }
                RowLayout {
                    spacing: 16
                    StoreLogoAvatar { avatarRadius: 28; iconSize: 28 }
                    AppLogo { size: 56 }
                    LoadingSpinner { size: 25 }
                }
                SearchField { Layout.fillWidth: true; hint: "Search customers" }
                AppTextField { Layout.fillWidth: true; placeholderText: "Store name"; filled: true }
                EmptyState { Layout.fillWidth: true; Layout.preferredHeight: 150; message: "No products yet" }
            }
        }
    }

    ConfirmDialog { parent: Overlay.overlay }
    SnackbarHost { parent: Overlay.overlay; z: 1000 }
}
