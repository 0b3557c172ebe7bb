pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Sorvanta.Core
import Sorvanta.Ui

// A scrolling card grid the user reorders by long-press and drag. While
// dragging, the grid only animates (a floating copy, neighbours shifting,
// auto-scroll at the edges); it owns no order. The release is reported once
// as `reordered(from, to)`, even for a drop in place, and the page applies
// the move to its own model, so the stored order has a single owner.
//
// `card` is a Component whose root item has a `property int index`: the
// grid sets it to the card's place. Cards are laid out in cells at most
// `maxCellWidth` wide, `columnSpacing` and `rowSpacing` apart, each
// `aspectRatio` times as wide as it is high.
Item {
    id: grid

    property int count: 0
    property Component card
    property real maxCellWidth: 250
    property real columnSpacing: 12
    property real rowSpacing: 12
    property real aspectRatio: 2.2
    // False: presses lift nothing (the user may not reorder).
    property bool draggable: true

    signal reordered(int from, int to)
    // A card was made from `card` for a cell (its `index` already bound).
    signal cardLoaded(Item item)

    // The enclosing scroll view, for pages and tests.
    readonly property alias view: view
    // The press's card (-1 when none), the cell it is over, and whether the
    // hold has turned into a drag.
    property int dragIndex: -1
    property int dropIndex: -1
    property bool dragging: false

    readonly property var layout: ReorderMath.layout(view.width, maxCellWidth, columnSpacing,
                                                     rowSpacing, aspectRatio)

    // Drag in progress: where the card was grabbed (in its own
    // coordinates), the pointer in window coordinates, and whether an
    // auto-scroll step runs.
    property point grabOffset: Qt.point(0, 0)
    property point pointer: Qt.point(0, 0)
    property bool scrolling: false
    // True while a reset puts every card back without sliding.
    property bool snapping: false

    clip: true

    function cellAt(index) {
        for (let i = 0; i < cells.count; ++i) {
            const c = cells.itemAt(i)
            if (c && c.index === index)
                return c
        }
        return null
    }

    // A new press: a pending press or drag is reset first.
    function press(index) {
        if (dragIndex >= 0)
            reset()
        dragIndex = index
    }

    function startDrag(cell, x, y) {
        dropIndex = dragIndex
        grabOffset = Qt.point(x, y)
        pointer = cell.mapToItem(null, x, y)
        dragging = true
        updateDropTarget()
        autoScroll()
    }

    function moveDrag(cell, x, y) {
        pointer = cell.mapToItem(null, x, y)
        updateDropTarget()
        autoScroll()
    }

    // The page hears of the move before the grid resets.
    function endDrag() {
        grid.reordered(dragIndex, dropIndex)
        reset()
    }

    function reset() {
        snapping = true
        scrollAnimation.stop()
        scrolling = false
        dragging = false
        dragIndex = -1
        dropIndex = -1
        snapping = false
    }

    function copyTopLeft() {
        return Qt.point(pointer.x - grabOffset.x, pointer.y - grabOffset.y)
    }

    function updateDropTarget() {
        const topLeft = copyTopLeft()
        const centre = view.contentItem.mapFromItem(null, topLeft.x + layout.cellWidth / 2,
                                                     topLeft.y + layout.cellHeight / 2)
        dropIndex = ReorderMath.dropIndex(layout, count, centre, dropIndex)
    }

    function autoScroll() {
        if (!dragging || scrolling)
            return
        const top = view.mapToItem(null, 0, 0).y
        const target = ReorderMath.autoScroll(top, view.height, copyTopLeft().y, layout.cellHeight,
                                              view.contentY, 0,
                                              Math.max(0, view.contentHeight - view.height))
        if (target === undefined || target === null)
            return
        scrolling = true
        scrollAnimation.to = target
        scrollAnimation.start()
    }

    Flickable {
        id: view
        objectName: "reorderView"
        anchors.fill: parent
        contentWidth: width
        contentHeight: ReorderMath.contentHeight(grid.layout, grid.count)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        NumberAnimation {
            id: scrollAnimation
            target: view
            property: "contentY"
            duration: ReorderMath.scrollStepMs
            easing.type: Easing.Linear
            onFinished: {
                grid.scrolling = false
                grid.autoScroll()
            }
        }

        Repeater {
            id: cells
            model: grid.count

            delegate: Item {
                id: cell
                required property int index
                readonly property point home: ReorderMath.position(grid.layout, index)
                readonly property bool dragged: grid.dragging && grid.dragIndex === index
                readonly property point target: grid.dragging
                    ? ReorderMath.shift(grid.layout, grid.count, index, grid.dragIndex, grid.dropIndex)
                    : Qt.point(0, 0)

                objectName: "reorderCell_" + index
                x: home.x
                y: home.y
                width: grid.layout.cellWidth
                height: grid.layout.cellHeight
                transform: Translate { id: shift }

                onTargetChanged: {
                    if (shift.x === target.x && shift.y === target.y && !slide.running)
                        return
                    slide.stop()
                    if (grid.snapping) {
                        shift.x = target.x
                        shift.y = target.y
                        return
                    }
                    // From wherever the card is shown now, to the new target.
                    slideX.from = shift.x
                    slideX.to = target.x
                    slideY.from = shift.y
                    slideY.to = target.y
                    slide.start()
                }

                ParallelAnimation {
                    id: slide
                    NumberAnimation {
                        id: slideX
                        target: shift
                        property: "x"
                        duration: ReorderMath.slideMs
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                    }
                    NumberAnimation {
                        id: slideY
                        target: shift
                        property: "y"
                        duration: ReorderMath.slideMs
                        easing.type: Easing.BezierSpline
                        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
                    }
                }

                Loader {
                    anchors.fill: parent
                    sourceComponent: grid.card
                    // The dragged card's cell shows an empty space.
                    visible: !cell.dragged
                    onLoaded: {
                        item.index = Qt.binding(() => cell.index)
                        grid.cardLoaded(item)
                    }
                }

                // Under the card, so a button on the card takes its own
                // presses; a press anywhere else on the card lands here.
                MouseArea {
                    id: touch
                    property point pressedAt
                    anchors.fill: parent
                    z: -1
                    pressAndHoldInterval: ReorderMath.holdMs
                    // Once dragging, the scroll view may not take the pointer.
                    preventStealing: cell.dragged
                    onPressed: mouse => {
                        pressedAt = Qt.point(mouse.x, mouse.y)
                        grid.press(cell.index)
                    }
                    onPressAndHold: mouse => {
                        if (grid.draggable && grid.dragIndex === cell.index && !grid.dragging)
                            grid.startDrag(cell, mouse.x, mouse.y)
                    }
                    onPositionChanged: mouse => {
                        if (cell.dragged) {
                            grid.moveDrag(cell, mouse.x, mouse.y)
                        } else if (grid.dragIndex === cell.index && !grid.dragging
                                   && Math.hypot(mouse.x - pressedAt.x, mouse.y - pressedAt.y)
                                      > Qt.styleHints.startDragDistance) {
                            // Moved beyond the touch slop before the hold
                            // time, in any direction: not a drag.
                            grid.reset()
                        }
                    }
                    onReleased: {
                        if (cell.dragged)
                            grid.endDrag()
                        else if (grid.dragIndex === cell.index)
                            grid.reset()
                    }
                    onCanceled: {
                        if (grid.dragIndex === cell.index)
                            grid.reset()
                    }
                }
            }
        }
    }

    // The floating copy, above everything in the window.
    Item {
        id: floating
        objectName: "reorderFloatingCopy"
        parent: grid.Overlay.overlay ? grid.Overlay.overlay : grid
        visible: grid.dragging
        z: 10000
        readonly property point topLeft: parent ? parent.mapFromItem(null, grid.copyTopLeft().x,
                                                                      grid.copyTopLeft().y)
                                                : Qt.point(0, 0)
        x: topLeft.x
        y: topLeft.y
        width: grid.layout.cellWidth
        height: grid.layout.cellHeight

        // A soft shadow under a surface of the page's colour.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.leftMargin: 1
            anchors.rightMargin: -1
            anchors.bottomMargin: -4
            radius: 10
            color: Qt.rgba(0, 0, 0, AppTheme.isDark ? 0.45 : 0.18)
        }
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: AppTheme.pageBackground
        }
        Loader {
            anchors.fill: parent
            active: grid.dragging
            sourceComponent: grid.card
            onLoaded: item.index = Qt.binding(() => grid.dragIndex)
        }
    }
}
