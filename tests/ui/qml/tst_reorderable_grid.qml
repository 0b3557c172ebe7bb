import QtQuick
import QtQuick.Controls
import QtTest
import Sorvanta.Ui

// The drag-to-reorder grid driven with the mouse: hold 500 ms, move,
// release. Six cards in three columns of 100 x 50 cells 10 apart.
Item {
    id: page
    width: 330
    height: 130

    property var moves: []
    // Whether the drag was still on when the page heard of it.
    property var draggingAtCallback: []

    ReorderableGrid {
        id: grid
        x: 5
        y: 5
        width: 320
        height: 120
        count: 6
        maxCellWidth: 100
        columnSpacing: 10
        rowSpacing: 10
        aspectRatio: 2
        card: Rectangle {
            property int index
            color: "#0A5AFF"
            radius: 6
            Text { anchors.centerIn: parent; text: parent.index; color: "white" }
        }
        onReordered: (from, to) => {
            page.moves.push([from, to])
            page.draggingAtCallback.push(grid.dragging && grid.dragIndex === from)
        }
    }

    TestCase {
        name: "ReorderableGrid"
        when: windowShown

        function cell(i) { return findChild(grid, "reorderCell_" + i) }
        // The centre of cell i in the grid's coordinates.
        function centre(i) {
            const c = cell(i)
            return grid.mapFromItem(c.parent, c.x + c.width / 2, c.y + c.height / 2)
        }
        function shiftOf(i) { return cell(i).transform[0] }

        function init() {
            page.moves = []
            page.draggingAtCallback = []
            grid.view.contentY = 0
        }

        // Press on card `from`, hold, then move in small steps to `to`'s
        // centre; leaves the button down.
        function holdAndDrag(from, to) {
            const a = centre(from)
            const b = centre(to)
            mousePress(grid, a.x, a.y)
            wait(600)
            verify(grid.dragging, "the hold starts a drag")
            const steps = 8
            for (let s = 1; s <= steps; ++s)
                mouseMove(grid, a.x + (b.x - a.x) * s / steps, a.y + (b.y - a.y) * s / steps)
            return b
        }

        function test_drag_forward_slides_the_cards_between_and_reports_the_move() {
            const end = holdAndDrag(1, 4)
            compare(grid.dropIndex, 4)
            // Card 4 has only just started its slide.
            verify(shiftOf(4).x > -110)
            verify(findChild(grid, "reorderFloatingCopy").visible)
            // Cards 2, 3 and 4 slide one cell back over 250 ms.
            tryCompare(shiftOf(2), "x", -110, 1000)
            tryCompare(shiftOf(4), "x", -110, 1000)
            tryCompare(shiftOf(3), "y", -60, 1000)
            compare(shiftOf(3).x, 220)
            compare(shiftOf(0).x, 0)
            compare(shiftOf(5).x, 0)
            mouseRelease(grid, end.x, end.y)
            compare(page.moves, [[1, 4]])
            compare(page.draggingAtCallback, [true], "called before the grid resets")
            // Every shift is cleared at once.
            for (let i = 0; i < 6; ++i) {
                compare(shiftOf(i).x, 0)
                compare(shiftOf(i).y, 0)
            }
            verify(!grid.dragging)
            compare(grid.dragIndex, -1)
        }

        function test_drag_backward_moves_the_cards_forward() {
            const end = holdAndDrag(4, 1)
            tryCompare(shiftOf(1), "x", 110, 1000)
            tryCompare(shiftOf(2), "y", 60, 1000)
            compare(shiftOf(2).x, -220)
            tryCompare(shiftOf(3), "x", 110, 1000)
            mouseRelease(grid, end.x, end.y)
            compare(page.moves, [[4, 1]])
        }

        function test_release_over_its_own_cell_reports_equal_indexes() {
            const a = centre(2)
            mousePress(grid, a.x, a.y)
            wait(600)
            mouseMove(grid, a.x + 5, a.y + 3)
            mouseRelease(grid, a.x + 5, a.y + 3)
            compare(page.moves, [[2, 2]])
        }

        function test_release_after_passing_only_over_gaps_keeps_the_start() {
            const a = centre(0)
            mousePress(grid, a.x, a.y)
            wait(600)
            // The copy's centre goes over the gap between cards 0 and 1.
            mouseMove(grid, a.x + 30, a.y)
            mouseMove(grid, a.x + 55, a.y)
            compare(grid.dropIndex, 0)
            mouseRelease(grid, a.x + 55, a.y)
            compare(page.moves, [[0, 0]])
        }

        function test_short_press_or_early_move_is_no_drag() {
            const a = centre(1)
            mousePress(grid, a.x, a.y)
            wait(300)
            mouseRelease(grid, a.x, a.y)
            verify(!grid.dragging)
            wait(400)
            verify(!grid.dragging)
            // Moved at once, well past the touch slop.
            mousePress(grid, a.x, a.y)
            mouseMove(grid, a.x + 20, a.y + 30)
            mouseMove(grid, a.x + 40, a.y + 60)
            wait(600)
            verify(!grid.dragging)
            mouseRelease(grid, a.x + 40, a.y + 60)
            // Moved sideways within the card, which the scroll view leaves
            // alone: still no drag.
            mousePress(grid, a.x, a.y)
            mouseMove(grid, a.x + 10, a.y)
            mouseMove(grid, a.x + 20, a.y + 1)
            wait(600)
            verify(!grid.dragging)
            mouseRelease(grid, a.x + 20, a.y + 1)
            compare(page.moves, [])
        }

        function test_pulling_below_the_edge_scrolls_until_the_end() {
            // The grid shows rows 0 and most of row 1 of a taller content.
            grid.count = 12
            grid.height = 90
            const maxScroll = grid.view.contentHeight - grid.view.height
            verify(maxScroll > 0)
            const a = centre(0)
            mousePress(grid, a.x, a.y)
            wait(600)
            // The copy's bottom 40 px below the grid's bottom edge.
            mouseMove(grid, a.x, a.y + 40)
            mouseMove(grid, a.x, 90 - 25 + 40)
            tryCompare(grid.view, "contentY", maxScroll, 3000)
            wait(100)
            compare(grid.view.contentY, maxScroll)
            mouseRelease(grid, a.x, 90 - 25 + 40)
            compare(page.moves.length, 1)
            grid.count = 6
            grid.height = 120
        }
    }
}
