// The geometry of the image crop dialog: a picture turned by quarter turns,
// a square frame on the turned picture that the user moves and resizes and
// that follows each turn, the frame's place in the untouched picture, and
// the size of the stored result (at most kCropOutputSide square, never
// enlarged). Pure functions; frames are in the turned picture's pixels.
#ifndef SORVANTA_UI_CROP_GEOMETRY_H_
#define SORVANTA_UI_CROP_GEOMETRY_H_

#include <QRect>
#include <QRectF>
#include <QSize>

namespace sorvanta {

inline constexpr int kCropOutputSide = 400;

// Quarter turns clockwise, 0 (up) to 3 (left); any integer is taken modulo 4.
int normalisedTurns(int turns);

// The size of a picture of `source` size after `turns` quarter turns.
QSize turnedSize(QSize source, int turns);

// The largest square centred on a picture of that size: the frame a new
// crop starts with.
QRectF initialCropFrame(QSize picture);

// The frame after the picture (of size `before`, frame on it) turns a
// quarter turn clockwise or counter-clockwise: the same part of the
// picture, on the turned picture.
QRectF turnCropFrame(const QRectF& frame, QSize before, bool clockwise);

// Where a frame on the picture turned by `turns` lies in the untouched
// picture of size `source`: the part to copy before turning the copy.
QRectF frameInSource(const QRectF& frame, QSize source, int turns);

// The pixels a frame covers: its size and place rounded to whole pixels
// (each side on its own, so a square stays square), moved inside the
// picture; never empty for a picture that is not empty.
QRect cropPixels(const QRectF& frame, QSize picture);

// The size of the stored picture for a crop of `crop` pixels: kCropOutputSide
// square when either side is larger, else the crop's own size.
QSize croppedOutputSize(QSize crop);

// The frame moved by (dx, dy) and kept inside the picture.
QRectF moveCropFrame(const QRectF& frame, double dx, double dy, QSize picture);

// Corners of the frame, for resizing; the opposite corner stays put.
enum class CropCorner { topLeft = 0, topRight = 1, bottomLeft = 2, bottomRight = 3 };

// The frame after its corner is dragged by (dx, dy): it stays square, grows
// or shrinks by the mean of the two moves taken outward, and is held between
// minSide (or the picture's shorter side, when that is smaller) and the
// room the picture leaves beyond the fixed corner.
QRectF resizeCropFrame(const QRectF& frame, CropCorner corner, double dx, double dy,
                       QSize picture, double minSide);

}  // namespace sorvanta

#endif  // SORVANTA_UI_CROP_GEOMETRY_H_
