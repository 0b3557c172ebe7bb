pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Staff

// The staff dialog, for a new member or the member being edited: name,
// e-mail, four-digit PIN, role chips and the permission checklist. Its
// state lives in `form` (StaffForm), opened by the staff controller; closing
// the dialog releases it.
Dialog {
    id: root
    objectName: "staffFormDialog"
    property StaffForm form

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape
    width: Math.min(550, parent ? parent.width - 48 : 550)
    height: Math.min(650, parent ? parent.height - 48 : 650)
    padding: 24

    onClosed: if (form) form.closeForm()
    Connections {
        target: root.form
        // The form closes itself after a save.
        function onIsOpenChanged() { if (!root.form.isOpen && root.visible) root.close() }
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    background: Rectangle {
        radius: 16
        color: AppTheme.isDark ? AppTheme.dialog : "white"
    }

    component FieldTitle: Label {
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: AppTheme.grey
    }

    component FieldError: Label {
        property string message
        visible: message !== ""
        text: message
        color: AppTheme.error
        font.pixelSize: 12
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: root.form && root.form.editing ? qsTr("staff.edit") : qsTr("staff.create")
                font.pixelSize: AppTheme.titleLargeSize
                font.weight: Font.Bold
            }
            ToolButton {
                objectName: "closeButton"
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: Icons.close; size: 22 }
                onClicked: root.close()
            }
        }

        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                width: scroll.availableWidth
                spacing: 8

                FieldTitle { text: qsTr("staff.name") }
                TextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    placeholderText: qsTr("staff.name_hint")
                    text: root.form ? root.form.name : ""
                    onTextEdited: root.form.name = text
                }
                FieldError { message: root.form ? root.form.nameError : "" }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 12
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 8
                        FieldTitle { text: qsTr("staff.email") }
                        TextField {
                            id: emailField
                            objectName: "emailField"
                            Layout.fillWidth: true
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                            text: root.form ? root.form.email : ""
                            onTextEdited: root.form.email = text
                        }
                    }
                    ColumnLayout {
                        Layout.preferredWidth: 140
                        Layout.maximumWidth: 140
                        Layout.alignment: Qt.AlignTop
                        spacing: 8
                        FieldTitle { text: qsTr("staff.pin") }
                        TextField {
                            id: pinField
                            objectName: "pinField"
                            Layout.fillWidth: true
                            placeholderText: qsTr("staff.pin_hint")
                            echoMode: TextInput.Password
                            maximumLength: 4
                            inputMethodHints: Qt.ImhDigitsOnly
                            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                            text: root.form ? root.form.pin : ""
                            onTextEdited: root.form.pin = text
                        }
                        FieldError {
                            Layout.fillWidth: true
                            wrapMode: Text.WordWrap
                            message: root.form ? root.form.pinError : ""
                        }
                    }
                }

                Label {
                    Layout.topMargin: 12
                    text: qsTr("staff.role")
                    font.weight: Font.DemiBold
                }
                Row {
                    spacing: 8
                    Repeater {
                        model: root.form ? root.form.roleChoices : []
                        Button {
                            id: chip
                            required property int modelData
                            readonly property bool chosen: root.form.role === chip.modelData
                            readonly property var keys: ["staff.role_owner", "staff.role_admin",
                                                         "staff.role_manager", "staff.role_cashier"]
                            objectName: "roleChip_" + chip.modelData
                            flat: true
                            focusPolicy: Qt.NoFocus
                            text: qsTr(keys[chip.modelData])
                            onClicked: root.form.onRoleSelected(chip.modelData)
                            contentItem: Label {
                                text: parent.text
                                color: parent.chosen ? "white" : AppTheme.text
                                font.weight: Font.DemiBold
                                horizontalAlignment: Text.AlignHCenter
                            }
                            background: Rectangle {
                                implicitHeight: 34
                                radius: 17
                                color: parent.chosen ? AppTheme.primary : "transparent"
                                border.width: 1
                                border.color: parent.chosen ? AppTheme.primary
                                                            : Qt.rgba(0.62, 0.62, 0.62, 0.6)
                            }
                        }
                    }
                }

                ItemDelegate {
                    objectName: "permissionsHeading"
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    focusPolicy: Qt.NoFocus
                    leftPadding: 0
                    onClicked: root.form.permissionsExpanded = !root.form.permissionsExpanded
                    contentItem: Row {
                        spacing: 6
                        Label {
                            text: qsTr("staff.permissions")
                            font.weight: Font.DemiBold
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Label {
                            objectName: "permissionCount"
                            text: "(" + (root.form ? root.form.permissions.length : 0) + ")"
                            color: AppTheme.grey
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Icon {
                            glyph: root.form && root.form.permissionsExpanded ? "\ue316" : "\ue313"
                            size: 20
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    visible: root.form && root.form.permissionsExpanded
                    spacing: 4
                    Row {
                        spacing: 8
                        Button {
                            objectName: "selectAll"
                            flat: true
                            text: qsTr("staff.select_all")
                            onClicked: root.form.selectAll()
                        }
                        Button {
                            objectName: "deselectAll"
                            flat: true
                            text: qsTr("staff.deselect_all")
                            onClicked: root.form.deselectAll()
                        }
                    }
                    Repeater {
                        model: root.form ? root.form.groups : []
                        ColumnLayout {
                            id: group
                            required property var modelData
                            Layout.fillWidth: true
                            spacing: 0
                            Label {
                                Layout.topMargin: 6
                                text: qsTr(group.modelData.titleKey)
                                color: AppTheme.primary
                                font.weight: Font.DemiBold
                            }
                            Flow {
                                Layout.fillWidth: true
                                Repeater {
                                    model: group.modelData.entries
                                    CheckBox {
                                        id: tile
                                        required property var modelData
                                        function held() {
                                            return root.form.permissions.indexOf(modelData.key) >= 0
                                        }
                                        objectName: "perm_" + modelData.key
                                        width: 220
                                        focusPolicy: Qt.NoFocus
                                        font.pixelSize: 12
                                        text: qsTr(modelData.labelKey)
                                        checked: held()
                                        // The form decides; the tile follows it again after a tap.
                                        onToggled: {
                                            root.form.setPermission(modelData.key, checked)
                                            checked = Qt.binding(tile.held)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ActionButton {
                objectName: "cancelButton"
                outlined: true
                label: qsTr("common.cancel")
                pressAction: () => root.close()
            }
            ActionButton {
                objectName: "saveButton"
                label: qsTr("common.save")
                busy: root.form ? root.form.saving : false
                pressAction: () => root.form.requestSubmit()
            }
        }
    }
}
