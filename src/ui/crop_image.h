// The picture work of the image crop dialog: reading the picked file (and
// refusing one that cannot be decoded or is too large to hold), cutting the
// framed part in its turn, bringing it down to the stored size, and writing
// it as a PNG file named "cropped_<record id>.png" into a folder (the
// system's temporary folder in the application).
//
// Pictures are read with their stored orientation applied, as the crop
// view shows them.
#ifndef SORVANTA_UI_CROP_IMAGE_H_
#define SORVANTA_UI_CROP_IMAGE_H_

#include <QImage>
#include <QRectF>
#include <QString>

#include <stdexcept>

namespace sorvanta {

// The largest picture the dialog takes: 40 million pixels (a 160 MB
// picture in memory once decoded) and 20,000 pixels on a side.
struct PictureLimits {
  qint64 maxPixels = 40'000'000;
  int maxSide = 20'000;
};

enum class PictureProblem { none, unreadable, tooLarge };

struct LoadedPicture {
  QImage image;  // null unless problem is none
  PictureProblem problem = PictureProblem::none;
};

// Decodes the picture at `path`. The size is checked before any pixel is
// decoded, so an oversized picture never takes the memory it would need.
LoadedPicture loadPicture(const QString& path, const PictureLimits& limits = {});

// The translation key of the message a refused picture shows:
// "common.image_unreadable" or "common.image_too_large"; "" for none.
QString pictureProblemKey(PictureProblem problem);

// The framed part of `source` as the user sees it: `frame` lies on the
// picture turned by `turns` quarter turns clockwise; the result is turned
// the same way and, when a side is over 400 pixels, drawn into a 400 x 400
// picture with smooth filtering. A smaller crop keeps its size.
QImage cropPicture(const QImage& source, int turns, const QRectF& frame);

class CropWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Encodes `picture` as PNG and writes it to a new file "cropped_" + a new
// record id + ".png" in `folder`. Returns the file's path (`folder`, "/",
// the name), or "" when encoding gives no bytes (nothing is written).
// Throws CropWriteError when the folder is missing or the file cannot be
// written whole.
QString writeCroppedPng(const QImage& picture, const QString& folder);

}  // namespace sorvanta

#endif  // SORVANTA_UI_CROP_IMAGE_H_
