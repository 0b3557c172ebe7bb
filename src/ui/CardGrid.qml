import QtQuick
import QtQuick.Controls
import Sorvanta.Ui

// A vertically scrolling grid of cards, one per row of `model`, in cells
// at most `maxCellWidth` wide, `spacing` apart both ways, each
// `aspectRatio` times as wide as high: the geometry of the reorderable
// grid, without the dragging. A delegate takes `cellWidth` and
// `cellHeight` as its size.
Flickable {
    id: root
    property alias model: cards.model
    property alias delegate: cards.delegate
    property real maxCellWidth: 280
    property real spacing: 12
    property real aspectRatio: 2.2

    readonly property var layout: ReorderMath.layout(width, maxCellWidth, spacing, spacing, aspectRatio)
    // Whole pixels, so rounding never pushes the last card of a row down.
    readonly property real cellWidth: Math.floor(layout.cellWidth)
    readonly property real cellHeight: Math.floor(layout.cellHeight)

    contentWidth: width
    contentHeight: flow.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Flow {
        id: flow
        width: root.width
        spacing: root.spacing
        Repeater { id: cards }
    }
}
