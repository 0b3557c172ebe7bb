import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// Says what a workbook action will do and which file is meant, before it
// starts: a template (blue), an import (green) or an export (orange, with
// the number of records). CANCEL closes it and starts nothing; the action
// button closes it and then emits confirmed(), without waiting for the
// action.
Dialog {
    id: root
    objectName: "importExportDialog"
    // "template", "import" or "export".
    property string mode: "template"
    property string entityKey
    property string fileNamePart
    // Export: the number of records it will write.
    property int count: 0

    signal confirmed()

    readonly property color accent: mode === "import" ? AppTheme.success
                                  : mode === "export" ? AppTheme.warning : AppTheme.primary
    readonly property string glyph: mode === "import" ? "\ue2c6"
                                  : mode === "export" ? "\ue2c4" : "\ue873"
    // "2026-03-05": ASCII digits in every language.
    function dateStamp() {
        const d = new Date()
        return d.getFullYear() + "-" + String(d.getMonth() + 1).padStart(2, "0") + "-"
               + String(d.getDate()).padStart(2, "0")
    }
    // An import names the template: the layout the picked file must follow.
    readonly property string fileName: mode === "export"
                                       ? "sorvanta_" + fileNamePart + "_" + dateStamp() + ".xlsx"
                                       : "sorvanta_" + fileNamePart + "_template.xlsx"
    readonly property string subtitle: mode === "export"
                                       ? UiFormat.fill(qsTr(entityKey + ".export.dialog.subtitle"),
                                                       { "count": String(count) })
                                       : qsTr(entityKey + "." + mode + ".dialog.subtitle")

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: Math.min(400, parent ? parent.width - 48 : 400)
    padding: 24

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

    background: Rectangle {
        radius: 16
        color: AppTheme.dialog
    }

    contentItem: ColumnLayout {
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 8
                color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
                Icon {
                    anchors.centerIn: parent
                    glyph: root.glyph
                    size: 22
                    color: root.accent
                }
            }
            Label {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: qsTr(root.entityKey + "." + root.mode + ".dialog.title")
                color: AppTheme.text
                wrapMode: Text.WordWrap
                font.pixelSize: AppTheme.titleMediumSize
                font.weight: Font.Bold
            }
        }

        Label {
            objectName: "dialogSubtitle"
            Layout.fillWidth: true
            text: root.subtitle
            color: AppTheme.grey
            wrapMode: Text.WordWrap
        }

        Rectangle {
            objectName: "fileChip"
            Layout.fillWidth: true
            implicitHeight: chipRow.implicitHeight + 16
            radius: 8
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.08)
            border.width: 1
            border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.4)
            RowLayout {
                id: chipRow
                anchors.fill: parent
                anchors.margins: 8
                anchors.leftMargin: 12
                spacing: 8
                Icon {
                    glyph: "\ue24d"  // insert_drive_file
                    size: 18
                    color: root.accent
                }
                Label {
                    objectName: "fileName"
                    Layout.fillWidth: true
                    text: root.fileName
                    color: root.accent
                    elide: Text.ElideMiddle
                    font.weight: Font.DemiBold
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                id: cancelButton
                objectName: "cancelButton"
                flat: true
                // A key in neither translation map: it reads CANCEL in both.
                text: qsTr("CANCEL")
                contentItem: Label {
                    text: cancelButton.text
                    color: AppTheme.grey
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: root.close()
            }
            Button {
                id: actionButton
                objectName: "actionButton"
                flat: true
                text: qsTr(root.entityKey + "." + root.mode + ".dialog.action")
                contentItem: Label {
                    text: actionButton.text
                    color: root.accent
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    root.close()
                    root.confirmed()
                }
            }
        }
    }
}
