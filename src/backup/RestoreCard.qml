import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Backup

// Replacing every record and picture with those of a backup file, after a
// confirmation; the program starts again afterwards.
SettingsSectionCard {
    id: root
    required property BackupController controller

    title: qsTr("settings.restore")
    iconGlyph: "\ue8b3"  // restore

    Label {
        Layout.fillWidth: true
        text: qsTr("settings.restore_desc")
        font.pixelSize: AppTheme.bodySmallSize
        color: AppTheme.grey
        wrapMode: Text.WordWrap
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: info.implicitHeight + 24
        radius: 8
        color: Qt.rgba(AppTheme.warning.r, AppTheme.warning.g, AppTheme.warning.b, 0.1)
        border.width: 1
        border.color: Qt.rgba(AppTheme.warning.r, AppTheme.warning.g, AppTheme.warning.b, 0.5)
        SettingsInfoRow {
            id: info
            anchors.fill: parent
            anchors.margins: 12
            label: qsTr("settings.backup.format")
            value: "Sorvanta_xxxx-xx-xx.backup"
        }
    }

    ActionButton {
        objectName: "restoreButton"
        Layout.fillWidth: false
        Layout.alignment: Qt.AlignLeft
        implicitWidth: Math.max(200, implicitContentWidth + 48)
        buttonHeight: 40
        iconGlyph: "\ue8b3"
        label: qsTr("settings.restore")
        busy: root.controller.isRestoring
        pressAction: () => root.controller.confirmRestore()
    }
}
