// CropImageController: the state of one image crop dialog. It holds the
// decoded picture, its quarter turns, the square frame on the turned
// picture and the processing flag; QML draws them and forwards the user's
// moves. done() writes the framed part as a PNG file of at most 400 x 400
// pixels and reports it with finished().
//
// A picture that cannot be decoded or is too large to hold is refused when
// it is opened, with an error notification; nothing is written then.
// Single-threaded; done() yields to the event loop once so that the busy
// indicator shows while the picture is cut.
#ifndef SORVANTA_UI_CROP_IMAGE_CONTROLLER_H_
#define SORVANTA_UI_CROP_IMAGE_CONTROLLER_H_

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include "ui/crop_image.h"

namespace sorvanta {

class CropImageController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // file: URL of the opened picture, empty when none is open.
  Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
  Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
  // The turned picture's size in pixels.
  Q_PROPERTY(int pictureWidth READ pictureWidth NOTIFY pictureChanged)
  Q_PROPERTY(int pictureHeight READ pictureHeight NOTIFY pictureChanged)
  // Quarter turns clockwise, 0 to 3.
  Q_PROPERTY(int turns READ turns NOTIFY pictureChanged)
  // The square frame on the turned picture, in its pixels.
  Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
  Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
  // Where done() writes; the system's temporary folder unless set.
  Q_PROPERTY(QString folder READ folder WRITE setFolder NOTIFY folderChanged)

 public:
  // The smallest frame a resize leaves, in pixels of the picture.
  static constexpr double kMinFrameSide = 32;

  explicit CropImageController(QObject* parent = nullptr);

  QUrl source() const { return source_; }
  bool hasPicture() const { return !picture_.isNull(); }
  int pictureWidth() const;
  int pictureHeight() const;
  int turns() const { return turns_; }
  QRectF frame() const { return frame_; }
  bool processing() const { return processing_; }
  QString folder() const { return folder_; }
  void setFolder(const QString& folder);

  // Opens the picture at `path` (a local path or a file: URL): frame over
  // the whole picture reduced to a centred square, no turn. A picture that
  // cannot be decoded or is too large shows its error notification and
  // leaves no picture open. Returns whether the picture is open.
  Q_INVOKABLE bool open(const QString& path) { return open(path, PictureLimits{}); }
  bool open(const QString& path, const PictureLimits& limits);
  // Forgets the picture (the dialog closed).
  Q_INVOKABLE void close();

  // A quarter turn of the picture; the frame follows it.
  Q_INVOKABLE void rotateLeft() { turn(false); }
  Q_INVOKABLE void rotateRight() { turn(true); }
  // The frame moved, or resized by one corner (a CropCorner value), by a
  // distance in pixels of the turned picture.
  Q_INVOKABLE void moveFrame(double dx, double dy);
  Q_INVOKABLE void resizeFrame(int corner, double dx, double dy);

  // Writes the framed part and emits finished() with its path, or with ""
  // when encoding gave no bytes. Does nothing while processing or without a
  // picture. A failure is logged and leaves the dialog open with Done
  // available again. Returns the path written, or "".
  QCoro::Task<QString> done();
  Q_INVOKABLE void requestDone();

 signals:
  void pictureChanged();
  void frameChanged();
  void processingChanged();
  void folderChanged();
  // The crop is written (path) or cannot be encoded (""): close the dialog.
  void finished(const QString& path);

 private:
  void turn(bool clockwise);
  void setFrame(const QRectF& frame);
  void setProcessing(bool processing);

  QImage picture_;  // as decoded, before any turn
  QUrl source_;
  int turns_ = 0;
  QRectF frame_;
  bool processing_ = false;
  QString folder_;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_CROP_IMAGE_CONTROLLER_H_
