// ReorderMath: the reorder grid's geometry (reorder_math.h) as QML calls it.
// A layout travels as a map {columns, cellWidth, cellHeight, columnSpacing,
// rowSpacing}; a missing index is -1 and a missing scroll step null.
#ifndef SORVANTA_UI_REORDER_GRID_QML_H_
#define SORVANTA_UI_REORDER_GRID_QML_H_

#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sorvanta {

class ReorderMath : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(int holdMs READ holdMs CONSTANT)
  Q_PROPERTY(int slideMs READ slideMs CONSTANT)
  Q_PROPERTY(int scrollStepMs READ scrollStepMs CONSTANT)

 public:
  using QObject::QObject;

  static int holdMs() { return 500; }
  static int slideMs() { return 250; }
  static int scrollStepMs();

  Q_INVOKABLE QVariantMap layout(double width, double maxCellWidth, double columnSpacing,
                                 double rowSpacing, double aspectRatio) const;
  Q_INVOKABLE QPointF position(const QVariantMap& layout, int index) const;
  Q_INVOKABLE double contentHeight(const QVariantMap& layout, int count) const;
  // The drop index for the copy's centre in the grid's box, with cells 0 to
  // count - 1 all built; `current` (or -1) when no cell holds it.
  Q_INVOKABLE int dropIndex(const QVariantMap& layout, int count, QPointF centre,
                            int current) const;
  // The slide target of cell `index` while `dragIndex` is over `dropIndex`.
  Q_INVOKABLE QPointF shift(const QVariantMap& layout, int count, int index, int dragIndex,
                            int dropIndex) const;
  // The next scroll position, or null.
  Q_INVOKABLE QVariant autoScroll(double viewTop, double viewHeight, double copyTop,
                                  double copyHeight, double scroll, double minScroll,
                                  double maxScroll) const;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_REORDER_GRID_QML_H_
