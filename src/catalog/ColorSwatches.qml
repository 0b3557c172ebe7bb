pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui
import Sorvanta.Catalog

// The palette as a wrapping row of round swatches. The chosen one has a
// white ring, a soft glow of its own colour and a white check mark. With
// `offersNone`, a first swatch with a cross stands for no colour and is
// ringed in the primary colour while `noneChosen`.
Flow {
    id: root
    property PaletteModel palette
    property real swatchSize: 36
    property bool offersNone: false
    property bool noneChosen: false

    signal colorTapped(double value)
    signal noneTapped()

    spacing: 8

    AbstractButton {
        objectName: "swatchNone"
        visible: root.offersNone
        width: root.swatchSize
        height: root.swatchSize
        focusPolicy: Qt.NoFocus
        onClicked: root.noneTapped()
        background: Rectangle {
            radius: width / 2
            color: "transparent"
            border.width: root.noneChosen ? 3 : 1
            border.color: root.noneChosen ? AppTheme.primary : AppTheme.grey
        }
        contentItem: Icon {
            glyph: Icons.close
            size: root.swatchSize * 0.5
            color: AppTheme.grey
        }
    }

    Repeater {
        model: root.palette
        delegate: AbstractButton {
            id: swatch
            required property int index
            required property double value
            required property color color
            required property bool chosen
            objectName: "swatch_" + index
            width: root.swatchSize
            height: root.swatchSize
            focusPolicy: Qt.NoFocus
            onClicked: root.colorTapped(value)
            background: Item {
                Rectangle {
                    anchors.centerIn: parent
                    visible: swatch.chosen
                    width: parent.width + 8
                    height: width
                    radius: width / 2
                    color: Qt.rgba(swatch.color.r, swatch.color.g, swatch.color.b, 0.35)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: swatch.color
                    border.width: swatch.chosen ? 3 : 0
                    border.color: "white"
                }
            }
            contentItem: Icon {
                visible: swatch.chosen
                glyph: Icons.check
                size: root.swatchSize * 0.5
                color: "white"
            }
        }
    }
}
