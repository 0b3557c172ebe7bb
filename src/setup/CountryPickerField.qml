import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Setup

// A form field that shows a country and opens the country picker when
// tapped. `country` is a CountryInfo or null; `picked(country)` gives the
// picker's result, also null when it was closed without a choice (the
// caller decides what that means).
ColumnLayout {
    id: root

    property var country: null
    property string label
    property string hint
    property color iconColor: AppTheme.grey
    readonly property bool hasCountry: country !== null && country !== undefined
                                       && country.code !== undefined && country.code !== ""
    readonly property alias picker: picker

    signal picked(var country)

    spacing: 6

    Label {
        text: root.label
        visible: text !== ""
        font.pixelSize: AppTheme.bodySmallSize
        font.weight: Font.DemiBold
        color: box.activeFocus || picker.opened ? AppTheme.accentInk : AppTheme.grey
    }

    AbstractButton {
        id: box
        objectName: "countryPickerField"
        Layout.fillWidth: true
        implicitHeight: 48
        focusPolicy: Qt.StrongFocus
        leftPadding: 12
        rightPadding: 8
        onClicked: picker.pick(root.hasCountry ? root.country.code : "")
        Keys.onReturnPressed: clicked()

        background: Rectangle {
            radius: 4
            color: box.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.06) : "transparent"
            border.width: box.activeFocus ? 2 : 1
            border.color: box.activeFocus ? AppTheme.primary : AppTheme.grey
        }

        contentItem: RowLayout {
            spacing: 8

            Icon {
                glyph: Icons.publicGlobe
                size: 20
                color: root.iconColor
            }
            Item { Layout.preferredWidth: 4 }
            Image {
                objectName: "countryFieldFlag"
                visible: root.hasCountry && source != ""
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                source: root.hasCountry ? SetupPages.flagSource(root.country.code) : ""
                sourceSize.width: 40
                sourceSize.height: 40
                fillMode: Image.PreserveAspectFit
            }
            Label {
                objectName: "countryFieldText"
                Layout.maximumWidth: 180
                text: root.hasCountry ? root.country.name : root.hint
                color: root.hasCountry ? AppTheme.text : AppTheme.grey
                elide: Text.ElideRight
                font.pixelSize: AppTheme.bodyLargeSize
            }
            Item { Layout.fillWidth: true }
            Icon {
                glyph: Icons.arrowDropDown
                size: 24
                color: AppTheme.grey
            }
        }
    }

    CountryPickerDialog {
        id: picker
        onPicked: country => root.picked(country)
    }
}
