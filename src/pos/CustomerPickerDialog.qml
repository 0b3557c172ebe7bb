pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Pos

// The counter's customer picker: the newest customers, a search over all of
// them at each keystroke, "New" (the customers feature's editor, by name)
// and one tile per customer; a tap attaches that customer to the sale.
// Its state lives in `picker`; the dialog is on screen while it is open.
CounterDialog {
    id: root
    objectName: "customerPickerDialog"
    property CustomerPicker picker
    property bool canCreate: false
    readonly property color accent: "#0A5AFF"

    shown: picker ? picker.isOpen : false
    maxWidth: 420
    height: Math.min(520, parent ? parent.height - 32 : 520)
    onDismissed: picker.close()
    onAboutToShow: search.text = ""
    onOpened: search.input.forceActiveFocus()

    // A customer made with the editor heads the list once the editor closed.
    Connections {
        target: SharedDialogs
        function onClosed(name) {
            // The newest again, even while the search field holds a text.
            if (name === "customerEditor" && root.picker && root.picker.isOpen)
                root.picker.reloadCustomers()
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                implicitWidth: 36
                implicitHeight: 36
                radius: 8
                color: Qt.rgba(0.039, 0.353, 1, 0.15)
                Icon {
                    anchors.centerIn: parent
                    glyph: Icons.person
                    size: 20
                    color: root.accent
                }
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("pos.select_customer")
                elide: Text.ElideRight
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
            Button {
                id: newButton
                objectName: "newCustomerButton"
                visible: root.canCreate
                flat: true
                focusPolicy: Qt.NoFocus
                text: qsTr("common.new")
                onClicked: SharedDialogs.open("customerEditor")
                contentItem: Row {
                    spacing: 4
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: "\ue145"
                        size: 18
                        color: AppTheme.accentInk
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: newButton.text
                        color: AppTheme.accentInk
                        font.weight: Font.DemiBold
                    }
                }
            }
            ToolButton {
                objectName: "customerPickerClose"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.picker.close()
            }
        }

        SearchField {
            id: search
            objectName: "customerPickerSearch"
            Layout.fillWidth: true
            hint: qsTr("customer.search_hint")
            onEdited: text => root.picker.search(text)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                anchors.centerIn: parent
                size: 22
                visible: root.picker !== null && root.picker.loading
            }
            Label {
                objectName: "noCustomers"
                anchors.centerIn: parent
                visible: root.picker !== null && !root.picker.loading && root.picker.rows.count === 0
                text: qsTr("pos.no_customers")
                color: AppTheme.grey
            }
            ListView {
                id: list
                objectName: "customerPickerList"
                anchors.fill: parent
                visible: root.picker !== null && !root.picker.loading && root.picker.rows.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: root.picker ? root.picker.rows : null
                delegate: ItemDelegate {
                    id: tile
                    required property int index
                    required property string customerId
                    required property string name
                    required property string initial
                    required property string phone
                    readonly property bool chosen: root.picker && customerId === root.picker.selectedId
                    objectName: "customerTile_" + index
                    width: list.width
                    height: 60
                    focusPolicy: Qt.NoFocus
                    onClicked: root.picker.pick(tile.index)
                    background: Rectangle {
                        color: tile.chosen ? Qt.rgba(0.039, 0.353, 1, 0.12)
                                           : (tile.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent")
                        radius: 8
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            visible: tile.index < list.count - 1
                            color: Qt.rgba(0.62, 0.62, 0.62, 0.2)
                        }
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            implicitWidth: 36
                            implicitHeight: 36
                            radius: 18
                            color: Qt.rgba(0.039, 0.353, 1, 0.15)
                            Label {
                                anchors.centerIn: parent
                                text: tile.initial
                                color: root.accent
                                font.weight: Font.Bold
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: tile.name
                                elide: Text.ElideRight
                                font.weight: Font.DemiBold
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: tile.phone !== ""
                                text: tile.phone
                                elide: Text.ElideRight
                                color: AppTheme.grey
                                font.pixelSize: AppTheme.bodySmallSize
                            }
                        }
                        Icon {
                            visible: tile.chosen
                            glyph: Icons.checkCircle
                            size: 20
                            color: root.accent
                        }
                    }
                }
            }
        }
    }
}
