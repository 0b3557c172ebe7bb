#include "ui/crop_image.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTransform>

#include "data/record_id.h"
#include "ui/crop_geometry.h"

namespace sorvanta {
namespace {

bool withinLimits(QSize size, const PictureLimits& limits) {
  return size.width() <= limits.maxSide && size.height() <= limits.maxSide &&
         static_cast<qint64>(size.width()) * size.height() <= limits.maxPixels;
}

}  // namespace

LoadedPicture loadPicture(const QString& path, const PictureLimits& limits) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return {{}, PictureProblem::unreadable};
  // Most formats tell their size from the header; refuse before decoding.
  const QSize announced = reader.size();
  if (announced.isValid() && !withinLimits(announced, limits)) {
    return {{}, PictureProblem::tooLarge};
  }
  // A header that hides the size leaves the check to the reader's own
  // allocation limit, and to the decoded size below.
  QImage image = reader.read();
  if (image.isNull()) return {{}, PictureProblem::unreadable};
  if (!withinLimits(image.size(), limits)) return {{}, PictureProblem::tooLarge};
  return {std::move(image), PictureProblem::none};
}

QString pictureProblemKey(PictureProblem problem) {
  switch (problem) {
    case PictureProblem::unreadable:
      return QStringLiteral("common.image_unreadable");
    case PictureProblem::tooLarge:
      return QStringLiteral("common.image_too_large");
    case PictureProblem::none:
      break;
  }
  return {};
}

QImage cropPicture(const QImage& source, int turns, const QRectF& frame) {
  // Copy the framed part of the untouched picture, then turn the copy:
  // the same pixels as turning first, without turning the whole picture.
  const QRect part = cropPixels(frameInSource(frame, source.size(), turns), source.size());
  QImage piece = source.copy(part);
  if (const int t = normalisedTurns(turns); t != 0) {
    piece = piece.transformed(QTransform().rotate(90.0 * t));
  }
  const QSize out = croppedOutputSize(piece.size());
  if (out != piece.size()) {
    piece = piece.scaled(out, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return piece;
}

QString writeCroppedPng(const QImage& picture, const QString& folder) {
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
  }
  if (bytes.isEmpty()) return {};
  if (folder.isEmpty() || !QDir(folder).exists()) {
    throw CropWriteError("no temporary folder: " + folder.toStdString());
  }
  const QString path = folder + QStringLiteral("/cropped_") +
                       QString::fromStdString(generateId()) + QStringLiteral(".png");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
      file.write(bytes) != bytes.size() || !file.flush()) {
    const std::string reason = file.errorString().toStdString();
    file.close();
    file.remove();
    throw CropWriteError("cannot write " + path.toStdString() + ": " + reason);
  }
  return path;
}

}  // namespace sorvanta
