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
    leftPadding: 24
    rightPadding: 24
    topPadding: 12
    bottomPadding: 0
    // Takes the keyboard, so Escape cancels from anywhere in the dialog.
    focus: true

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

    // The title and the buttons stay; the fields and the checklist scroll
    // between them.
    header: RowLayout {
        spacing: 0
        Label {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.topMargin: 16
            text: root.form && root.form.editing ? qsTr("staff.edit") : qsTr("staff.create")
            font.pixelSize: AppTheme.titleLargeSize
            font.weight: Font.Bold
            elide: Text.ElideRight
        }
        ToolButton {
            objectName: "closeButton"
            Layout.rightMargin: 12
            Layout.topMargin: 16
            focusPolicy: Qt.NoFocus
            contentItem: Icon { glyph: Icons.close; size: 22 }
            onClicked: root.close()
        }
    }

    footer: RowLayout {
        spacing: 12
        ActionButton {
            objectName: "cancelButton"
            Layout.leftMargin: 24
            Layout.bottomMargin: 20
            Layout.topMargin: 12
            outlined: true
            label: qsTr("common.cancel")
            pressAction: () => root.close()
        }
        ActionButton {
            objectName: "saveButton"
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            Layout.topMargin: 12
            label: qsTr("common.save")
            busy: root.form ? root.form.saving : false
            pressAction: () => root.form.requestSubmit()
        }
    }


    // A failed save: the keyboard goes to the first field in error.
    Connections {
        target: root.form
        function onInvalid() {
            const field = root.form.nameError !== "" ? nameField : (root.form.pinError !== "" ? pinField : null)
            if (!field)
                return
            field.input.forceActiveFocus()
            scroll.contentY = Math.max(0, field.mapToItem(body, 0, 0).y - 8)
        }
    }
    onOpened: nameField.input.forceActiveFocus()

    contentItem: Flickable {
        id: scroll
        objectName: "staffDialogBody"
        // Room at the right for the scroll bar, so it never covers a field.
        readonly property real barRoom: bar.visible ? bar.width + 4 : 0
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        // Enter in any field saves (the fields pass it on); Escape cancels
        // through the close policy.
        Keys.onReturnPressed: root.form.requestSubmit()
        Keys.onEnterPressed: root.form.requestSubmit()
        clip: true
        ScrollBar.vertical: ScrollBar {
            id: bar
            policy: scroll.contentHeight > scroll.height + 2 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }
        // Wheel turns move the body by 60 pixels a notch, whatever the
        // modal dialog does with them.
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
            onWheel: event => {
                const step = event.pixelDelta.y !== 0 ? event.pixelDelta.y : event.angleDelta.y / 2
                scroll.contentY = Math.max(0, Math.min(scroll.contentHeight - scroll.height,
                                                       scroll.contentY - step))
            }
        }

        ColumnLayout {
            id: body
            width: scroll.width - scroll.barRoom
            spacing: 8

                LabeledTextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    label: qsTr("staff.name")
                    hint: qsTr("staff.name_hint")
                    iconGlyph: Icons.person
                    text: root.form ? root.form.name : ""
                    error: root.form ? root.form.nameError : ""
                    onEdited: text => root.form.name = text
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    spacing: 12
                    LabeledTextField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        label: qsTr("staff.email")
                        iconGlyph: Icons.mail
                        inputMethodHints: Qt.ImhEmailCharactersOnly
                        text: root.form ? root.form.email : ""
                        onEdited: text => root.form.email = text
                    }
                    LabeledTextField {
                        id: pinField
                        objectName: "pinField"
                        Layout.preferredWidth: 150
                        Layout.maximumWidth: 150
                        Layout.alignment: Qt.AlignTop
                        label: qsTr("staff.pin")
                        hint: qsTr("staff.pin_hint")
                        iconGlyph: Icons.lock
                        echoMode: TextInput.Password
                        maximumLength: 4
                        inputMethodHints: Qt.ImhDigitsOnly
                        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,4}/ }
                        text: root.form ? root.form.pin : ""
                        error: root.form ? root.form.pinError : ""
                        onEdited: text => root.form.pin = text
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
                            font.capitalization: Font.MixedCase
                            text: qsTr("staff.select_all")
                            onClicked: root.form.selectAll()
                        }
                        Button {
                            objectName: "deselectAll"
                            flat: true
                            font.capitalization: Font.MixedCase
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
                                color: AppTheme.accentInk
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
}
