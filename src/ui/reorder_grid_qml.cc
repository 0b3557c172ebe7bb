#include "ui/reorder_grid_qml.h"

#include <optional>
#include <vector>

#include "ui/reorder_math.h"

namespace sorvanta {
namespace {

ReorderGridGeometry geometryOf(const QVariantMap& m) {
  ReorderGridGeometry g;
  g.columns = qMax(1, m.value(QStringLiteral("columns"), 1).toInt());
  g.cellWidth = m.value(QStringLiteral("cellWidth")).toDouble();
  g.cellHeight = m.value(QStringLiteral("cellHeight")).toDouble();
  g.columnSpacing = m.value(QStringLiteral("columnSpacing")).toDouble();
  g.rowSpacing = m.value(QStringLiteral("rowSpacing")).toDouble();
  return g;
}

std::optional<int> indexOrNone(int index) {
  return index < 0 ? std::nullopt : std::optional<int>(index);
}

}  // namespace

int ReorderMath::scrollStepMs() { return kAutoScrollStepMs; }

QVariantMap ReorderMath::layout(double width, double maxCellWidth, double columnSpacing,
                                double rowSpacing, double aspectRatio) const {
  const ReorderGridGeometry g = layoutReorderGrid(
      {qMax(1.0, maxCellWidth), columnSpacing, rowSpacing, qMax(0.01, aspectRatio)}, width);
  return {{QStringLiteral("columns"), g.columns},
          {QStringLiteral("cellWidth"), g.cellWidth},
          {QStringLiteral("cellHeight"), g.cellHeight},
          {QStringLiteral("columnSpacing"), g.columnSpacing},
          {QStringLiteral("rowSpacing"), g.rowSpacing}};
}

QPointF ReorderMath::position(const QVariantMap& layout, int index) const {
  return geometryOf(layout).positionOf(index);
}

double ReorderMath::contentHeight(const QVariantMap& layout, int count) const {
  return geometryOf(layout).contentHeight(count);
}

int ReorderMath::dropIndex(const QVariantMap& layout, int count, QPointF centre,
                           int current) const {
  const ReorderGridGeometry g = geometryOf(layout);
  std::vector<LiveCell> live;
  live.reserve(static_cast<size_t>(qMax(count, 0)));
  for (int i = 0; i < count; ++i) live.push_back({i, g.cellOf(i)});
  return dropIndexAt(live, centre, indexOrNone(current)).value_or(-1);
}

QPointF ReorderMath::shift(const QVariantMap& layout, int count, int index, int dragIndex,
                           int dropIndex) const {
  const ReorderGridGeometry g = geometryOf(layout);
  return slideTarget(
      index, indexOrNone(dragIndex), indexOrNone(dropIndex),
      [count](int i) { return i >= 0 && i < count; },
      [&g](int i) { return g.positionOf(i); });
}

QVariant ReorderMath::autoScroll(double viewTop, double viewHeight, double copyTop,
                                 double copyHeight, double scroll, double minScroll,
                                 double maxScroll) const {
  const std::optional<double> target =
      autoScrollTarget(viewTop, viewHeight, copyTop, copyHeight, scroll, minScroll, maxScroll);
  return target ? QVariant(*target) : QVariant();
}

}  // namespace sorvanta
