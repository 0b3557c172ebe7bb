// The store logo as a grid of printer dots. The logo is capped at 150
// pixels per side so its raster stays within 7 bands of 150 columns.
#ifndef SORVANTA_PRINTING_LOGO_DOTS_H_
#define SORVANTA_PRINTING_LOGO_DOTS_H_

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

namespace sorvanta {

// One flag per pixel, row after row: dots[y * width + x].
struct LogoDots {
  int width = 0;
  int height = 0;
  std::vector<bool> dots;

  bool at(int x, int y) const { return dots[static_cast<size_t>(y) * width + x]; }
};

// The size a logo of `size` is printed at: unchanged up to 150 x 150;
// otherwise both sides times 150 / L, L the larger side (the height when
// they are equal), each rounded to the nearest integer, halves away from
// zero (300 x 120 -> 150 x 60, 151 x 10 -> 150 x 10).
QSize printedLogoSize(QSize size);

// The dot grid of an image: resized to printedLogoSize with averaging,
// then a pixel is a dot when its alpha is above 127 and its grey value
// (the image library's weighting) below 128. An image without alpha counts
// as opaque. None when the image is null or cannot be resized (a side
// that rounds to 0).
std::optional<LogoDots> logoDotsOf(const QImage& image);

// logoDotsOf the image file at `path`, decoded in any format the image
// library recognises. None when the path is empty, no file is there, or it
// cannot be read or decoded.
std::optional<LogoDots> loadLogoDots(const QString& path);

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_LOGO_DOTS_H_
