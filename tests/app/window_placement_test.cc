// Where the root window opens on screens of several sizes.
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace sorvanta {
namespace {

TEST(WindowPlacement, FitsTheAvailableAreaAndNeverGoesBelowTheMinimum) {
  struct Case {
    QRect available;
    QRect geometry;
    bool maximized;
  };
  const Case cases[] = {
      // Room for the preferred size: centred in the area.
      {QRect(0, 0, 1920, 1040), QRect(320, 120, 1280, 800), false},
      {QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 800), false},
      // A shop PC's 1366 x 768 screen less a 40-pixel task bar.
      {QRect(0, 0, 1366, 728), QRect(0, 0, 1366, 728), true},
      {QRect(0, 40, 1024, 728), QRect(0, 40, 1024, 728), true},
      {QRect(0, 0, 1024, 700), QRect(0, 0, 1024, 700), true},
      // Wide but short, and smaller than the pages need.
      {QRect(100, 0, 2560, 720), QRect(100, 0, 2560, 720), true},
      {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 700), true},
  };
  for (const Case& c : cases) {
    const WindowPlacement place = placeWindow(c.available);
    EXPECT_EQ(place.geometry, c.geometry) << c.available.width() << "x" << c.available.height();
    EXPECT_EQ(place.maximized, c.maximized) << c.available.width() << "x" << c.available.height();
    EXPECT_EQ(place.minimum, QSize(1024, 700));
  }
}

}  // namespace
}  // namespace sorvanta
