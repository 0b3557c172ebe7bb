pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Backup

// The backup tab of the settings page: the backup card and the restore
// card side by side, each half the width, in a scrolling area.
Item {
    id: root
    objectName: "backupRestoreTab"
    required property BackupController controller

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: cards.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        RowLayout {
            id: cards
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 16

            BackupCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                controller: root.controller
            }
            RestoreCard {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                controller: root.controller
            }
        }
    }
}
