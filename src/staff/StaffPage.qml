pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Staff

// The staff page of the main layout: the staff table with its row actions,
// and the staff dialog. Controls the signed-in user may not use are not
// shown; the controller refuses them anyway.
Item {
    id: root
    objectName: "staffPage"
    // Registered by the main layout; this page shows it.
    required property StaffController controller
    readonly property StaffController staff: controller
    // Name, role, e-mail and status share what the row actions leave: the
    // three action buttons keep their whole room on a narrow window rather
    // than spill over the status chip.
    readonly property var columnParts: [0.30, 0.26, 0.28, 0.16]
    readonly property real actionsWidth: 144

    function hexAlpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: qsTr("staff.title")
            count: root.staff ? root.staff.count : 0
            ActionButton {
                objectName: "createStaffButton"
                visible: root.staff && root.staff.allowed("staff.create")
                width: implicitWidth
                implicitWidth: 170
                buttonHeight: 40
                iconGlyph: "\ue7fe"
                label: qsTr("staff.create")
                pressAction: () => root.staff.openCreate()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 16

            LoadingSpinner {
                anchors.centerIn: parent
                size: 25
                visible: root.staff && root.staff.loading
            }

            Column {
                anchors.centerIn: parent
                spacing: 12
                visible: root.staff && !root.staff.loading && root.staff.count === 0
                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: "\ue7ef"
                    size: 48
                    color: AppTheme.grey
                }
                Label {
                    text: qsTr("common.no_data")
                    color: AppTheme.grey
                }
            }

            Rectangle {
                objectName: "staffTable"
                visible: root.staff && !root.staff.loading && root.staff.count > 0
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: Math.min(parent.height, header.height + rows.contentHeight + 2)
                radius: 12
                color: AppTheme.isDark ? "#1B2A47" : "white"
                border.width: 1
                border.color: root.hexAlpha(AppTheme.grey, 0.3)
                clip: true

                Rectangle {
                    id: header
                    x: 1
                    y: 1
                    width: parent.width - 2
                    height: 44
                    radius: 12
                    // Opaque, so the square lower corners below add no second tint.
                    color: Qt.tint(parent.color, root.hexAlpha(AppTheme.primary, AppTheme.isDark ? 0.12 : 0.05))
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 12
                        color: parent.color
                    }
                    Row {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        Repeater {
                            model: ["staff.name", "staff.role", "staff.email", "staff.status", ""]
                            Label {
                                required property int index
                                required property string modelData
                                width: index === 4 ? root.actionsWidth
                                                   : (header.width - 32 - root.actionsWidth) * root.columnParts[index]
                                height: header.height
                                verticalAlignment: Text.AlignVCenter
                                text: modelData === "" ? "" : qsTr(modelData)
                                font.weight: Font.DemiBold
                                font.pixelSize: 13
                            }
                        }
                    }
                }

                ListView {
                    id: rows
                    objectName: "staffRows"
                    anchors.top: header.bottom
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 1
                    clip: true
                    model: root.staff ? root.staff.rows : null
                    delegate: StaffRow {
                        width: rows.width
                        staff: root.staff
                        columnParts: root.columnParts
                        actionsWidth: root.actionsWidth
                    }
                }
            }
        }
    }

    StaffFormDialog {
        id: dialog
        form: root.staff ? root.staff.form : null
    }

    Connections {
        target: root.staff
        function onFormRequested() { dialog.open() }
    }
}
