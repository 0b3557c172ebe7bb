// Where the root window opens: its preferred size when the screen's
// available area holds it, else the whole available area, maximised; never
// below the size every page needs to stay usable (1024 x 700).
#ifndef SORVANTA_APP_WINDOW_PLACEMENT_H_
#define SORVANTA_APP_WINDOW_PLACEMENT_H_

#include <QRect>
#include <QSize>

namespace sorvanta {

inline constexpr QSize kPreferredWindowSize{1280, 800};
inline constexpr QSize kMinimumWindowSize{1024, 700};

struct WindowPlacement {
  QRect geometry;
  bool maximized = false;
  QSize minimum;
};

// `available`: the screen's area without task bars and docks.
WindowPlacement placeWindow(const QRect& available, QSize preferred = kPreferredWindowSize,
                            QSize minimum = kMinimumWindowSize);

}  // namespace sorvanta

#endif  // SORVANTA_APP_WINDOW_PLACEMENT_H_
