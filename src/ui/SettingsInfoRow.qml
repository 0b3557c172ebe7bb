import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// One line of facts of a settings card (the backup and restore cards): a
// small file icon, the label in grey and the value in semi-bold, both in
// 12 px type.
RowLayout {
    id: root
    property string label
    property string value

    Layout.fillWidth: true
    spacing: 8
    Icon {
        glyph: "\ue24d"  // insert_drive_file
        size: 16
        color: AppTheme.grey
    }
    Label {
        text: root.label
        color: AppTheme.grey
        font.pixelSize: 12
    }
    Label {
        objectName: "infoValue"
        Layout.fillWidth: true
        text: root.value
        font.pixelSize: 12
        font.weight: Font.DemiBold
        elide: Text.ElideMiddle
    }
}
