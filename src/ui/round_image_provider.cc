#include "ui/round_image_provider.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

namespace sorvanta {

QImage RoundImageProvider::requestImage(const QString& id, QSize* size,
                                        const QSize& requestedSize) {
  const QImage source(QUrl(id).toLocalFile());
  int diameter = requestedSize.width() > 0 ? requestedSize.width() : 0;
  if (requestedSize.height() > diameter) diameter = requestedSize.height();
  if (diameter <= 0) diameter = qMin(source.width(), source.height());
  if (source.isNull() || diameter <= 0) {
    if (size) *size = QSize();
    return {};
  }
  // Centre square of the picture, scaled to cover the circle.
  const int side = qMin(source.width(), source.height());
  const QImage square =
      source.copy((source.width() - side) / 2, (source.height() - side) / 2, side, side)
          .scaled(diameter, diameter, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage out(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath circle;
  circle.addEllipse(0, 0, diameter, diameter);
  painter.setClipPath(circle);
  painter.drawImage(0, 0, square);
  painter.end();
  if (size) *size = out.size();
  return out;
}

}  // namespace sorvanta
