#include "printing/logo_dots.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sorvanta {
namespace {

constexpr int kMaxSide = 150;

// side * 150 / larger, rounded half away from zero (all values positive).
int scaledSide(int side, int larger) {
  const long long num = static_cast<long long>(side) * kMaxSide;
  return static_cast<int>((2 * num + larger) / (2LL * larger));
}

}  // namespace

QSize printedLogoSize(QSize size) {
  const int w = size.width();
  const int h = size.height();
  if (w <= kMaxSide && h <= kMaxSide) return size;
  const int larger = w > h ? w : h;
  return {scaledSide(w, larger), scaledSide(h, larger)};
}

std::optional<LogoDots> logoDotsOf(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  const QSize target = printedLogoSize(image.size());
  if (target.isEmpty()) return std::nullopt;
  QImage sized = target == image.size()
                     ? image
                     : image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (sized.isNull()) return std::nullopt;
  sized = sized.convertToFormat(QImage::Format_ARGB32);
  if (sized.isNull()) return std::nullopt;

  LogoDots out;
  out.width = sized.width();
  out.height = sized.height();
  out.dots.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(sized.constScanLine(y));
    for (int x = 0; x < out.width; ++x) {
      const QRgb px = row[x];
      out.dots[static_cast<size_t>(y) * out.width + x] = qAlpha(px) > 127 && qGray(px) < 128;
    }
  }
  return out;
}

std::optional<LogoDots> loadLogoDots(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return logoDotsOf(QImage::fromData(data));
}

}  // namespace sorvanta
