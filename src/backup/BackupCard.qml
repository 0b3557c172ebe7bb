import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Backup

// Saving every record and picture to one backup file: the name a backup
// made today is proposed under, and the button that makes one.
SettingsSectionCard {
    id: root
    required property BackupController controller

    title: qsTr("settings.backup")
    iconGlyph: "\ue864"  // backup

    Label {
        Layout.fillWidth: true
        text: qsTr("settings.backup_desc")
        font.pixelSize: AppTheme.bodySmallSize
        color: AppTheme.grey
        wrapMode: Text.WordWrap
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: info.implicitHeight + 24
        radius: 8
        color: Qt.rgba(AppTheme.success.r, AppTheme.success.g, AppTheme.success.b, 0.1)
        border.width: 1
        border.color: Qt.rgba(AppTheme.success.r, AppTheme.success.g, AppTheme.success.b, 0.5)
        SettingsInfoRow {
            id: info
            anchors.fill: parent
            anchors.margins: 12
            label: qsTr("settings.backup.format")
            value: root.controller.backupFileName
        }
    }

    ActionButton {
        objectName: "backupButton"
        Layout.fillWidth: false
        Layout.alignment: Qt.AlignLeft
        implicitWidth: Math.max(200, implicitContentWidth + 48)
        buttonHeight: 40
        buttonColor: AppTheme.success
        iconGlyph: "\ue864"
        label: qsTr("settings.backup")
        busy: root.controller.isBackingUp
        pressAction: () => root.controller.backup()
    }
}
