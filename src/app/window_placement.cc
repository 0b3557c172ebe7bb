#include "app/window_placement.h"

namespace sorvanta {

WindowPlacement placeWindow(const QRect& available, QSize preferred, QSize minimum) {
  WindowPlacement place;
  place.minimum = minimum;
  preferred = preferred.expandedTo(minimum);
  if (available.width() >= preferred.width() && available.height() >= preferred.height()) {
    place.geometry = QRect(QPoint(), preferred);
    place.geometry.moveCenter(available.center());
    return place;
  }
  // A smaller screen: all of it, but never less than the pages need.
  place.maximized = true;
  place.geometry = QRect(available.topLeft(), available.size().expandedTo(minimum));
  return place;
}

}  // namespace sorvanta
