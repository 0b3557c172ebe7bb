import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorvanta.Core
import Sorvanta.Ui

// One cart line, the delegate of the cart's list: its name and unit price,
// the quantity between a minus (a red bin at quantity 1) and a plus, and
// the line's amount. A locked line (its sale is stored) keeps its buttons
// greyed out.
Item {
    id: root
    required property string itemName
    required property real price
    required property int quantity
    property bool locked: false
    // Run with the new quantity, or with 0 to remove the line.
    signal quantityRequested(int quantity)
    signal removeRequested()

    implicitHeight: row.implicitHeight + 20

    component QuantityButton: AbstractButton {
        id: qb
        property string glyph
        property color glyphColor: AppTheme.icon
        focusPolicy: Qt.NoFocus
        opacity: enabled ? 1 : 0.35
        implicitWidth: 30
        implicitHeight: 30
        contentItem: Icon {
            glyph: qb.glyph
            size: 16
            color: qb.glyphColor
        }
        background: Rectangle {
            radius: 6
            color: qb.down ? Qt.rgba(0.62, 0.62, 0.62, 0.2) : "transparent"
            border.width: 1
            border.color: Qt.rgba(0.62, 0.62, 0.62, 0.5)
        }
    }

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                objectName: "lineName"
                Layout.fillWidth: true
                text: root.itemName
                font.pixelSize: AppTheme.bodyMediumSize
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Label {
                text: (UiFormat.revision, UiFormat.money(root.price))
                color: AppTheme.grey
                font.pixelSize: AppTheme.bodySmallSize
            }
        }

        QuantityButton {
            objectName: "minusButton"
            enabled: !root.locked
            glyph: root.quantity <= 1 ? "\ue872" : "\ue15b"  // delete : remove
            glyphColor: root.quantity <= 1 ? AppTheme.error : AppTheme.icon
            onClicked: root.quantity <= 1 ? root.removeRequested()
                                          : root.quantityRequested(root.quantity - 1)
        }
        Label {
            objectName: "lineQuantity"
            Layout.minimumWidth: 22
            horizontalAlignment: Text.AlignHCenter
            text: root.quantity
            font.pixelSize: AppTheme.bodyLargeSize
            font.weight: Font.Bold
        }
        QuantityButton {
            objectName: "plusButton"
            enabled: !root.locked
            glyph: "\ue145"  // add
            onClicked: root.quantityRequested(root.quantity + 1)
        }
        Label {
            objectName: "lineAmount"
            Layout.minimumWidth: 76
            horizontalAlignment: Text.AlignRight
            text: (UiFormat.revision, UiFormat.money(root.quantity * root.price))
            font.pixelSize: AppTheme.bodyMediumSize
            font.weight: Font.Bold
        }
    }
}
