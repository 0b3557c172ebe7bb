import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Staff

// One member in the staff table: avatar and name, role chip, e-mail,
// status badge and the row actions the signed-in user may use.
Item {
    id: row
    // The roles of StaffListModel.
    required property int index
    required property string name
    required property string initial
    required property string email
    required property color roleColor
    required property string roleLabelKey
    required property bool isActive
    required property bool isOwner
    property StaffController staff
    // The shares of name, role, e-mail and status in what the actions'
    // fixed room leaves of the row.
    property var columnParts
    property real actionsWidth
    readonly property real shared: width - 32 - actionsWidth

    objectName: "staffRow_" + index
    height: 56

    function tint(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
    // The table's card, and the role's chip on it; the role's text colour
    // reaches the contrast body text needs on that chip in either theme.
    readonly property color card: AppTheme.isDark ? "#1B2A47" : "white"
    readonly property color chip: Qt.tint(card, tint(roleColor, 0.12))
    readonly property color roleInk: AppTheme.readableInk(roleColor, chip)

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        visible: row.index > 0
        color: row.tint(AppTheme.grey, 0.2)
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16

        Row {
            width: row.shared * row.columnParts[0]
            height: parent.height
            spacing: 10
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                radius: 16
                color: row.chip
                Label {
                    anchors.centerIn: parent
                    text: row.initial
                    color: row.roleInk
                    font.weight: Font.Bold
                }
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                // A gap of 12 before the role column, also when cut short.
                width: parent.width - 42 - 12
                text: row.name
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }

        Item {
            width: row.shared * row.columnParts[1]
            height: parent.height
            Rectangle {
                objectName: "roleChip"
                anchors.verticalCenter: parent.verticalCenter
                width: roleText.implicitWidth + 16
                height: roleText.implicitHeight + 8
                radius: 6
                color: row.chip
                Label {
                    id: roleText
                    anchors.centerIn: parent
                    text: qsTr(row.roleLabelKey)
                    color: row.roleInk
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }

        Label {
            width: row.shared * row.columnParts[2]
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: row.email !== "" ? row.email : "--"
            color: row.email !== "" ? AppTheme.text : AppTheme.grey
            elide: Text.ElideRight
        }

        Item {
            width: row.shared * row.columnParts[3]
            height: parent.height
            Rectangle {
                objectName: "statusBadge"
                readonly property color badgeColor: row.isActive ? AppTheme.success : AppTheme.grey
                anchors.verticalCenter: parent.verticalCenter
                width: statusText.implicitWidth + 16
                height: statusText.implicitHeight + 8
                radius: 6
                color: row.tint(badgeColor, 0.12)
                Label {
                    id: statusText
                    anchors.centerIn: parent
                    text: row.isActive ? qsTr("common.active") : qsTr("common.inactive")
                    color: parent.badgeColor
                    font.pixelSize: 12
                    font.weight: Font.Bold
                }
            }
        }

        Row {
            width: row.actionsWidth
            height: parent.height
            layoutDirection: Qt.RightToLeft
            visible: !row.isOwner

            component ActionIcon: ToolButton {
                property string glyph
                property color glyphColor
                property string tip
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                focusPolicy: Qt.NoFocus
                contentItem: Icon { glyph: parent.glyph; size: 20; color: parent.glyphColor }
                ToolTip.visible: hovered
                ToolTip.text: tip
            }

            ActionIcon {
                objectName: "deleteButton"
                visible: row.staff && row.staff.allowed("staff.delete")
                glyph: "\ue872"
                glyphColor: AppTheme.error
                tip: qsTr("common.delete")
                onClicked: row.staff.requestDelete(row.index)
            }
            ActionIcon {
                objectName: "toggleButton"
                visible: row.staff && row.staff.allowed("staff.update")
                glyph: row.isActive ? "\ue14b" : "\ue86c"
                glyphColor: row.isActive ? AppTheme.warning : AppTheme.success
                tip: row.isActive ? qsTr("common.deactivate") : qsTr("common.activate")
                onClicked: row.staff.requestToggleActive(row.index)
            }
            ActionIcon {
                objectName: "editButton"
                visible: row.staff && row.staff.allowed("staff.update")
                glyph: "\ue3c9"
                glyphColor: AppTheme.accentInk
                tip: qsTr("common.edit")
                onClicked: row.staff.openEdit(row.index)
            }
        }
    }
}
