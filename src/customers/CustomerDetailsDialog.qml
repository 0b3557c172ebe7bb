pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Customers

// One customer's details: the contact card, the number and total of the
// customer's sales, and the sales themselves, newest first. The controller
// loads `details` before the dialog opens; the dialog only shows it.
Dialog {
    id: root
    objectName: "customerDetailsDialog"
    property CustomerDetails details

    readonly property color tint: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b,
                                          AppTheme.isDark ? 0.16 : 0.06)
    // The accent as text on the tinted cards, readable in either theme.
    readonly property color figureInk: AppTheme.readableInk(AppTheme.primary,
                                                            Qt.tint(AppTheme.dialog, tint), 4.6)

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(500, parent ? parent.width - 48 : 500)
    height: Math.min(600, parent ? parent.height - 48 : 600)
    padding: 24

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle {
        radius: 16
        color: AppTheme.dialog
    }

    component ContactLine: RowLayout {
        id: line
        property string glyph
        property string value
        Layout.fillWidth: true
        visible: value !== ""
        spacing: 8
        Icon { glyph: line.glyph; size: 16; color: AppTheme.grey }
        Label {
            Layout.fillWidth: true
            text: line.value
            wrapMode: Text.WordWrap
            font.pixelSize: AppTheme.bodyMediumSize
        }
    }
    component Figure: Rectangle {
        id: figure
        property string label
        property string value
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: figureColumn.implicitHeight + 24
        radius: 10
        color: root.tint
        ColumnLayout {
            id: figureColumn
            anchors.fill: parent
            anchors.margins: 12
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: figure.label
                elide: Text.ElideRight
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
            }
            Label {
                objectName: "figureValue"
                Layout.fillWidth: true
                text: figure.value
                elide: Text.ElideRight
                color: root.figureInk
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            Label {
                Layout.fillWidth: true
                text: qsTr("customer.details")
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "customerDetailsClose"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: card.implicitHeight + 24
            radius: 10
            color: root.tint
            ColumnLayout {
                id: card
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Rectangle {
                        implicitWidth: 44
                        implicitHeight: 44
                        radius: 22
                        color: AppTheme.primary
                        Label {
                            anchors.centerIn: parent
                            text: root.details ? root.details.initial : ""
                            color: "white"
                            font.pixelSize: AppTheme.titleMediumSize
                            font.weight: Font.Bold
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "detailsName"
                            Layout.fillWidth: true
                            text: root.details ? root.details.name : ""
                            elide: Text.ElideRight
                            font.pixelSize: AppTheme.titleMediumSize
                            font.weight: Font.Bold
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: root.details ? root.details.email : ""
                            elide: Text.ElideRight
                            color: AppTheme.grey
                        }
                    }
                }
                ContactLine { glyph: Icons.phone; value: root.details ? root.details.phone : "" }
                ContactLine {
                    objectName: "detailsAddress"
                    glyph: Icons.place
                    value: root.details ? root.details.addressLine : ""
                }
                ContactLine { glyph: "\ue873"; value: root.details ? root.details.notes : "" }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Figure {
                objectName: "totalPurchases"
                label: qsTr("customer.total_purchases")
                value: root.details ? String(root.details.purchaseCount) : "0"
            }
            Figure {
                objectName: "totalSpent"
                label: qsTr("customer.total_spent")
                value: root.details ? root.details.totalSpentText : ""
            }
        }

        Label {
            text: qsTr("customer.purchase_history")
            font.weight: Font.Bold
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 80

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.details !== null && root.details.loading
            }
            Column {
                objectName: "historyEmpty"
                anchors.centerIn: parent
                spacing: 10
                visible: root.details !== null && !root.details.loading && root.details.purchaseCount === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.receipt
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
                objectName: "purchaseList"
                anchors.fill: parent
                visible: root.details !== null && !root.details.loading && root.details.purchaseCount > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: root.details ? root.details.sales : null
                delegate: Item {
                    id: sale
                    required property int index
                    required property string numberText
                    required property string dateText
                    required property string totalText
                    required property string statusKey
                    objectName: "purchaseRow_" + index
                    width: list.width - 12
                    implicitHeight: 56
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        visible: sale.index < list.count - 1
                        color: Qt.rgba(0.62, 0.62, 0.62, 0.18)
                    }
                    RowLayout {
                        anchors.fill: parent
                        spacing: 12
                        Rectangle {
                            implicitWidth: 36
                            implicitHeight: 36
                            radius: 8
                            color: root.tint
                            Icon {
                                anchors.centerIn: parent
                                glyph: Icons.receipt
                                size: 18
                                color: AppTheme.accentInk
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "purchaseNumber"
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: sale.numberText
                                font.weight: Font.DemiBold
                            }
                            Label {
                                objectName: "purchaseDate"
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                // A refunded sale says so beside its date.
                                text: sale.statusKey === "sale.status_paid"
                                      ? sale.dateText
                                      : sale.dateText + "  ·  " + qsTr(sale.statusKey)
                                color: AppTheme.grey
                                font.pixelSize: AppTheme.bodySmallSize
                            }
                        }
                        Label {
                            objectName: "purchaseTotal"
                            text: sale.totalText
                            font.weight: Font.Bold
                        }
                    }
                }
            }
        }
    }
}
