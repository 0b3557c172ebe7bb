import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core

// A two-line text field of the shift dialogs: the label always above the
// outlined box, the hint while empty and the field's message under it.
// `value` is the form's text; every change goes to `edited`.
ColumnLayout {
    id: root
    property string label
    property string hint
    property string error: ""
    property string value
    property alias input: area

    signal edited(string text)

    spacing: 6

    onValueChanged: if (area.text !== root.value) area.text = root.value

    Label {
        text: root.label
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: area.activeFocus ? AppTheme.accentInk : AppTheme.grey
    }

    Rectangle {
        Layout.fillWidth: true
        // Two lines of text and the padding.
        implicitHeight: Math.max(area.implicitHeight, 2 * area.font.pixelSize * 1.4 + 24)
        radius: 4
        color: "transparent"
        border.width: area.activeFocus ? 2 : 1
        border.color: root.error !== "" ? AppTheme.error
                                        : (area.activeFocus ? AppTheme.primary : AppTheme.grey)

        TextArea {
            id: area
            objectName: root.objectName + "Input"
            anchors.fill: parent
            leftPadding: 12
            rightPadding: 12
            topPadding: 12
            bottomPadding: 12
            background: null
            wrapMode: TextEdit.Wrap
            placeholderText: root.hint
            placeholderTextColor: AppTheme.grey
            color: AppTheme.text
            font.pixelSize: AppTheme.bodyLargeSize
            font.family: AppTheme.fontFamily
            selectByMouse: true
            text: root.value
            onTextChanged: if (text !== root.value) root.edited(text)
        }
    }

    Label {
        objectName: root.objectName + "Error"
        Layout.fillWidth: true
        visible: root.error !== ""
        text: root.error
        color: AppTheme.error
        font.pixelSize: AppTheme.bodySmallSize
        wrapMode: Text.WordWrap
    }
}
