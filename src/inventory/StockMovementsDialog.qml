pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Inventory

// The movement history of one product, newest first: its name and stock
// (in its unit, as the inventory page writes it), the type filter chips,
// and one tile per shown movement. Its state lives in `history`; closing the dialog releases it.
Dialog {
    id: root
    objectName: "stockMovementsDialog"
    property StockMovements history
    property InventoryController inventory

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(560, parent ? parent.width - 48 : 560)
    height: Math.min(520, parent ? parent.height - 48 : 520)
    padding: 24
    onClosed: if (history) history.closeForm()

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.dialog
    }

    Connections {
        target: root.history
        function onIsOpenChanged() { if (!root.history.isOpen && root.visible) root.close() }
    }

    contentItem: ColumnLayout {
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "movementsTitle"
                Layout.fillWidth: true
                text: qsTr("inventory.movements")
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "movementsClose"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: productColumn.implicitHeight + 24
            radius: 8
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, AppTheme.isDark ? 0.16 : 0.06)
            ColumnLayout {
                id: productColumn
                anchors.fill: parent
                anchors.margins: 12
                spacing: 4
                Label {
                    objectName: "movementsProductName"
                    Layout.fillWidth: true
                    text: root.history ? root.history.productName : ""
                    elide: Text.ElideRight
                    font.weight: Font.Bold
                }
                Label {
                    objectName: "movementsStoredStock"
                    Layout.fillWidth: true
                    text: qsTr("inventory.current_stock") + ": " + (root.history ? root.history.stockText : "")
                    color: AppTheme.grey
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                // -1 all, then InventoryType: 0 in, 1 out, 2 adjustment.
                model: [-1, 0, 1, 2]
                ColoredFilterChip {
                    required property int modelData
                    objectName: "filterChip_" + (modelData < 0 ? "all" : modelData)
                    text: modelData < 0 ? qsTr("common.all")
                                        : (root.inventory ? root.inventory.typeLabel(modelData) : "")
                    tone: modelData < 0 ? AppTheme.primary
                                        : modelData === 0 ? AppTheme.success
                                        : modelData === 1 ? AppTheme.error : AppTheme.warning
                    selected: root.history !== null && root.history.filter === modelData
                    onClicked: root.history.filter = modelData
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                objectName: "movementsLoading"
                anchors.centerIn: parent
                size: 25
                visible: root.history !== null && root.history.loading
            }
            Column {
                objectName: "movementsEmpty"
                anchors.centerIn: parent
                spacing: 10
                visible: root.history !== null && !root.history.loading && root.history.rows.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.inbox
                    size: 40
                    color: AppTheme.grey
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }
            ListView {
                id: list
                objectName: "movementsList"
                anchors.fill: parent
                visible: root.history !== null && !root.history.loading && root.history.rows.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: root.history ? root.history.rows : null
                delegate: StockMovementTile {
                    width: list.width - 12
                }
            }
        }
    }
}
