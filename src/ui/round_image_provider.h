// "image://round/<file URL>": a picture file cut to a circle, for avatars
// (Qt Quick 6.4 has no mask effect). The requested size sets the diameter.
#ifndef SORVANTA_UI_ROUND_IMAGE_PROVIDER_H_
#define SORVANTA_UI_ROUND_IMAGE_PROVIDER_H_

#include <QQuickImageProvider>

namespace sorvanta {

class RoundImageProvider : public QQuickImageProvider {
 public:
  RoundImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_ROUND_IMAGE_PROVIDER_H_
