#include "ui/image_picker.h"

#include <QPointer>

#include "app/core/file_dialog_service.h"

namespace sorvanta {

QString ImagePicker::extensions() { return QStringLiteral("png jpg jpeg bmp webp gif"); }

void ImagePicker::pick(const QString& title) { run(title); }

QCoro::Task<void> ImagePicker::run(QString title) {
  QPointer<ImagePicker> self(this);
  FileDialogRequest request;
  request.title = std::move(title);
  request.extension = extensions();
  const std::optional<QString> path = co_await FileDialogService::instance().ask(request);
  if (!self) co_return;
  if (path) {
    emit picked(*path);
  } else {
    emit cancelled();
  }
}

}  // namespace sorvanta
