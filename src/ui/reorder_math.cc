#include "ui/reorder_math.h"

#include <algorithm>
#include <cmath>

namespace sorvanta {

QPointF ReorderGridGeometry::positionOf(int index) const {
  const int i = std::max(index, 0);
  const int column = i % std::max(columns, 1);
  const int row = i / std::max(columns, 1);
  return {column * (cellWidth + columnSpacing), row * (cellHeight + rowSpacing)};
}

double ReorderGridGeometry::contentHeight(int count) const {
  if (count <= 0) return 0;
  const int rows = (count + columns - 1) / columns;
  return rows * cellHeight + (rows - 1) * rowSpacing;
}

ReorderGridGeometry layoutReorderGrid(const ReorderGridLayout& layout, double width) {
  ReorderGridGeometry g;
  g.columnSpacing = layout.columnSpacing;
  g.rowSpacing = layout.rowSpacing;
  if (width <= 0) return g;
  // The fewest columns whose cells, with the gaps between them, fill the
  // width without any cell passing maxCellWidth: n cells need
  // n * max + (n - 1) * spacing >= width.
  g.columns = std::max(1, static_cast<int>(std::ceil((width + layout.columnSpacing) /
                                                      (layout.maxCellWidth + layout.columnSpacing))));
  const double free = width - layout.columnSpacing * (g.columns - 1);
  g.cellWidth = std::max(0.0, free / g.columns);
  g.cellHeight = g.cellWidth / layout.aspectRatio;
  return g;
}

std::optional<int> dropIndexAt(std::span<const LiveCell> live, QPointF centre,
                               std::optional<int> current) {
  for (const LiveCell& item : live) {
    const QPointF p = centre - item.cell.topLeft();
    if (p.x() > 0 && p.x() < item.cell.width() && p.y() > 0 && p.y() < item.cell.height()) {
      return item.index;
    }
  }
  return current;
}

QPointF slideTarget(int index, std::optional<int> dragIndex, std::optional<int> dropIndex,
                    const std::function<bool(int)>& isLive,
                    const std::function<QPointF(int)>& positionOf) {
  if (!dragIndex || !dropIndex || *dragIndex == *dropIndex || index == *dragIndex) return {};
  const int low = std::min(*dragIndex, *dropIndex);
  const int high = std::max(*dragIndex, *dropIndex);
  if (index < low || index > high) return {};
  const int neighbour = *dragIndex < *dropIndex ? index - 1 : index + 1;
  if (!isLive(index) || !isLive(neighbour)) return {};
  return positionOf(neighbour) - positionOf(index);
}

std::optional<double> autoScrollTarget(double viewTop, double viewHeight, double copyTop,
                                       double copyHeight, double scroll, double minScroll,
                                       double maxScroll) {
  const double viewBottom = viewTop + viewHeight;
  const double copyBottom = copyTop + copyHeight;
  double target = scroll;
  if (copyBottom > viewBottom && scroll < maxScroll) {
    target = std::min(maxScroll, scroll + std::min(copyBottom - viewBottom, kAutoScrollStep));
  } else if (copyTop < viewTop && scroll > minScroll) {
    target = std::max(minScroll, scroll - std::min(viewTop - copyTop, kAutoScrollStep));
  }
  if (std::abs(target - scroll) < 1) return std::nullopt;
  return target;
}

}  // namespace sorvanta
