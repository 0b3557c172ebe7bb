// The geometry behind the drag-to-reorder grid: where each cell sits, which
// cell a dragged card is over, how far each card slides to open a gap, and
// how far the grid scrolls by itself while the card is pulled past an edge.
// Pure functions of their arguments; all lengths in logical pixels.
#ifndef SORVANTA_UI_REORDER_MATH_H_
#define SORVANTA_UI_REORDER_MATH_H_

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <span>

namespace sorvanta {

// What a page asks of the grid's layout: cells at most maxCellWidth wide,
// the gaps between columns and between rows, and each cell's width divided
// by its height.
struct ReorderGridLayout {
  double maxCellWidth = 250;
  double columnSpacing = 12;
  double rowSpacing = 12;
  double aspectRatio = 2.2;
};

// The layout for one grid width: as few columns as keep every cell within
// maxCellWidth (at least one), sharing the width left after the gaps.
struct ReorderGridGeometry {
  int columns = 1;
  double cellWidth = 0;
  double cellHeight = 0;
  double columnSpacing = 0;
  double rowSpacing = 0;

  // Top-left corner of cell `index` in the grid's box; below 0 counts as 0.
  QPointF positionOf(int index) const;
  QRectF cellOf(int index) const { return {positionOf(index), QSizeF(cellWidth, cellHeight)}; }
  // Height of the content of `count` cells (no gap after the last row).
  double contentHeight(int count) const;
};

// Precondition: layout.maxCellWidth > 0 and layout.aspectRatio > 0. A width
// of 0 or less gives one column of empty cells.
ReorderGridGeometry layoutReorderGrid(const ReorderGridLayout& layout, double width);

// One item the grid has built: its index and its cell in the grid's box
// (where it sits in the layout; the slide shift does not move it).
struct LiveCell {
  int index;
  QRectF cell;
};

// The drop index once the dragged copy's centre is at `centre`: the index
// of the first cell, in the order given (the order the items were built),
// that holds the centre strictly inside. When no cell does (a gap, or
// outside every card), the drop index stays `current`.
std::optional<int> dropIndexAt(std::span<const LiveCell> live, QPointF centre,
                               std::optional<int> current);

// The offset item `index` slides to while a card is dragged from
// `dragIndex` and over `dropIndex`: every card between the two (both ends
// included, the dragged card itself excepted) moves onto its neighbour's
// cell toward where the dragged card came from, which opens a gap at the
// drop index. (0, 0) when nothing is dragged, the indexes are equal, the
// item lies outside them, or it or its neighbour is not live.
QPointF slideTarget(int index, std::optional<int> dragIndex, std::optional<int> dropIndex,
                    const std::function<bool(int)>& isLive,
                    const std::function<QPointF(int)>& positionOf);

// One auto-scroll step while the dragged copy (top `copyTop`, height
// `copyHeight`) is beyond the scroll view's visible band (top `viewTop`,
// height `viewHeight`, all in one coordinate system) and the scroll
// position `scroll` can still move within [minScroll, maxScroll]: at most
// kAutoScrollStep pixels toward the copy, never past the ends. None when the
// copy is within the band or the move would be under one pixel.
inline constexpr double kAutoScrollStep = 5;
inline constexpr int kAutoScrollStepMs = 14;
std::optional<double> autoScrollTarget(double viewTop, double viewHeight, double copyTop,
                                       double copyHeight, double scroll, double minScroll,
                                       double maxScroll);

}  // namespace sorvanta

#endif  // SORVANTA_UI_REORDER_MATH_H_
