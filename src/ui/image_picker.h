// ImagePicker: the platform's picker for one picture file (PNG, JPEG, BMP,
// WebP, GIF), through the application's file dialogs. QML calls pick();
// picked(path) gives the chosen local file, cancelled() follows a closed
// dialog.
#ifndef SORVANTA_UI_IMAGE_PICKER_H_
#define SORVANTA_UI_IMAGE_PICKER_H_

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace sorvanta {

class ImagePicker : public QObject {
  Q_OBJECT
  QML_ELEMENT

 public:
  // The file types offered, as the file dialogs take them.
  static QString extensions();

  using QObject::QObject;

  Q_INVOKABLE void pick(const QString& title);

 signals:
  void picked(const QString& path);
  void cancelled();

 private:
  QCoro::Task<void> run(QString title);
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_IMAGE_PICKER_H_
