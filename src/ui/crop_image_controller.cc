#include "ui/crop_image_controller.h"

#include <QDebug>
#include <QDir>
#include <QPointer>

#include <QCoroTimer>
#include <chrono>
#include <exception>

#include "app/core/ui_text.h"
#include "ui/crop_geometry.h"
#include "app/core/notification_center.h"

namespace sorvanta {

CropImageController::CropImageController(QObject* parent)
    : QObject(parent), folder_(QDir::tempPath()) {}

int CropImageController::pictureWidth() const {
  return turnedSize(picture_.size(), turns_).width();
}

int CropImageController::pictureHeight() const {
  return turnedSize(picture_.size(), turns_).height();
}

void CropImageController::setFolder(const QString& folder) {
  if (folder == folder_) return;
  folder_ = folder;
  emit folderChanged();
}

bool CropImageController::open(const QString& path, const PictureLimits& limits) {
  const QUrl url(path);
  const QString file = url.isLocalFile() ? url.toLocalFile() : path;
  LoadedPicture loaded = loadPicture(file, limits);
  picture_ = std::move(loaded.image);
  turns_ = 0;
  source_ = picture_.isNull() ? QUrl() : QUrl::fromLocalFile(file);
  emit pictureChanged();
  setFrame(initialCropFrame(picture_.size()));
  if (loaded.problem != PictureProblem::none) {
    showNotification(SnackType::error, uiText(pictureProblemKey(loaded.problem)));
    return false;
  }
  return true;
}

void CropImageController::close() {
  picture_ = QImage();
  source_ = QUrl();
  turns_ = 0;
  emit pictureChanged();
  setFrame({});
}

void CropImageController::turn(bool clockwise) {
  if (picture_.isNull()) return;
  const QSize before = turnedSize(picture_.size(), turns_);
  turns_ = normalisedTurns(turns_ + (clockwise ? 1 : -1));
  emit pictureChanged();
  setFrame(turnCropFrame(frame_, before, clockwise));
}

void CropImageController::moveFrame(double dx, double dy) {
  if (picture_.isNull()) return;
  setFrame(moveCropFrame(frame_, dx, dy, turnedSize(picture_.size(), turns_)));
}

void CropImageController::resizeFrame(int corner, double dx, double dy) {
  if (picture_.isNull() || corner < 0 || corner > 3) return;
  setFrame(resizeCropFrame(frame_, static_cast<CropCorner>(corner), dx, dy,
                           turnedSize(picture_.size(), turns_), kMinFrameSide));
}

QCoro::Task<QString> CropImageController::done() {
  if (processing_ || picture_.isNull()) co_return QString();
  setProcessing(true);
  QPointer<CropImageController> self(this);
  // Let the header draw its progress indicator before the work starts.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  if (!self) co_return QString();
  QString path;
  try {
    QImage cropped = cropPicture(picture_, turns_, frame_);
    path = writeCroppedPng(cropped, folder_);
  } catch (const std::exception& e) {
    qWarning().noquote() << "CropImageDialog: crop failed:" << e.what();
    setProcessing(false);
    co_return QString();
  }
  setProcessing(false);
  emit finished(path);
  co_return path;
}

void CropImageController::requestDone() { done(); }

void CropImageController::setFrame(const QRectF& frame) {
  if (frame == frame_) return;
  frame_ = frame;
  emit frameChanged();
}

void CropImageController::setProcessing(bool processing) {
  if (processing == processing_) return;
  processing_ = processing;
  emit processingChanged();
}

}  // namespace sorvanta
