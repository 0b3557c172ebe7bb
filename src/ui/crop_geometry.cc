#include "ui/crop_geometry.h"

#include <algorithm>
#include <cmath>

namespace sorvanta {

int normalisedTurns(int turns) { return ((turns % 4) + 4) % 4; }

QSize turnedSize(QSize source, int turns) {
  return normalisedTurns(turns) % 2 == 0 ? source : source.transposed();
}

QRectF initialCropFrame(QSize picture) {
  const double side = std::min(picture.width(), picture.height());
  return {(picture.width() - side) / 2.0, (picture.height() - side) / 2.0, side, side};
}

QRectF turnCropFrame(const QRectF& f, QSize before, bool clockwise) {
  // Clockwise, a point (x, y) of a W x H picture lands on (H - y, x);
  // counter-clockwise on (y, W - x).
  if (clockwise) return {before.height() - f.bottom(), f.left(), f.height(), f.width()};
  return {f.top(), before.width() - f.right(), f.height(), f.width()};
}

QRectF frameInSource(const QRectF& frame, QSize source, int turns) {
  // Undo the turns one counter-clockwise step at a time.
  QRectF f = frame;
  QSize size = turnedSize(source, turns);
  for (int i = 0; i < normalisedTurns(turns); ++i) {
    f = turnCropFrame(f, size, /*clockwise=*/false);
    size = size.transposed();
  }
  return f;
}

QRect cropPixels(const QRectF& frame, QSize picture) {
  if (picture.isEmpty()) return {};
  // Sizes are rounded on their own, so a square frame stays square.
  const int width = std::clamp(static_cast<int>(std::lround(frame.width())), 1, picture.width());
  const int height =
      std::clamp(static_cast<int>(std::lround(frame.height())), 1, picture.height());
  const int left =
      std::clamp(static_cast<int>(std::lround(frame.left())), 0, picture.width() - width);
  const int top =
      std::clamp(static_cast<int>(std::lround(frame.top())), 0, picture.height() - height);
  return {left, top, width, height};
}

QSize croppedOutputSize(QSize crop) {
  if (crop.width() > kCropOutputSide || crop.height() > kCropOutputSide) {
    return {kCropOutputSide, kCropOutputSide};
  }
  return crop;
}

QRectF moveCropFrame(const QRectF& frame, double dx, double dy, QSize picture) {
  const double x = std::clamp(frame.left() + dx, 0.0, std::max(0.0, picture.width() - frame.width()));
  const double y =
      std::clamp(frame.top() + dy, 0.0, std::max(0.0, picture.height() - frame.height()));
  return {x, y, frame.width(), frame.height()};
}

QRectF resizeCropFrame(const QRectF& frame, CropCorner corner, double dx, double dy,
                       QSize picture, double minSide) {
  const bool left = corner == CropCorner::topLeft || corner == CropCorner::bottomLeft;
  const bool top = corner == CropCorner::topLeft || corner == CropCorner::topRight;
  // Outward moves grow the frame: left and up for the left and top edges.
  const double grow = ((left ? -dx : dx) + (top ? -dy : dy)) / 2.0;
  // The fixed corner and the room the picture leaves beyond it.
  const double fixedX = left ? frame.right() : frame.left();
  const double fixedY = top ? frame.bottom() : frame.top();
  const double roomX = left ? fixedX : picture.width() - fixedX;
  const double roomY = top ? fixedY : picture.height() - fixedY;
  const double most = std::max(0.0, std::min(roomX, roomY));
  const double least = std::min({minSide, most, frame.width()});
  const double side = std::clamp(frame.width() + grow, least, most);
  return {left ? fixedX - side : fixedX, top ? fixedY - side : fixedY, side, side};
}

}  // namespace sorvanta
