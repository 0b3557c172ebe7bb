import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One row of the country picker: the flag, "name (native name)" over the
// code, and the currency badge. The current country's row is shown
// selected.
ItemDelegate {
    id: root
    required property int index
    required property string name
    required property string code
    required property string nativeName
    required property string currency
    required property string currencySymbol
    required property string flagSource
    property bool selected: false

    objectName: "countryTile_" + code
    height: 60
    leftPadding: 16
    rightPadding: 16

    background: Rectangle {
        color: root.selected ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.10)
                             : (root.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent")
    }

    contentItem: RowLayout {
        spacing: 14

        Item {
            Layout.preferredWidth: 32
            Layout.preferredHeight: 32
            Image {
                anchors.fill: parent
                visible: root.flagSource !== ""
                source: root.flagSource
                sourceSize.width: 64
                sourceSize.height: 64
                fillMode: Image.PreserveAspectFit
                smooth: true
            }
            // No flag image ships for this code.
            Icon {
                anchors.centerIn: parent
                visible: root.flagSource === ""
                glyph: Icons.publicGlobe
                size: 24
                color: AppTheme.grey
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: root.name + " (" + root.nativeName + ")"
                elide: Text.ElideRight
                font.pixelSize: AppTheme.bodyLargeSize
                font.weight: root.selected ? Font.DemiBold : Font.Normal
            }
            Label {
                text: root.code
                color: AppTheme.grey
                font.pixelSize: 12
            }
        }

        Rectangle {
            objectName: "currencyBadge"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: badge.implicitWidth + 16
            implicitHeight: badge.implicitHeight + 6
            radius: 6
            color: AppTheme.primary
            Label {
                id: badge
                anchors.centerIn: parent
                text: root.currency + " (" + root.currencySymbol + ")"
                color: "white"
                font.pixelSize: 13
            }
        }
    }
}
