// ModalWatch: whether a modal popup (a dialog of any feature, the
// confirmation) is up in a window. QML hands it the window's overlay,
// where every open popup lives:
//
//   ModalWatch { id: modals; overlay: Overlay.overlay }
//   ... enabled: !modals.open
//
// A popup counts from the start of its opening until its closing starts
// (while it fades out it no longer holds the keyboard). Tool tips, menus
// and other popups that are not modal do not count.
#ifndef SORVANTA_UI_MODAL_WATCH_H_
#define SORVANTA_UI_MODAL_WATCH_H_

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QtQml/qqmlregistration.h>

namespace sorvanta {

class ModalWatch : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QQuickItem* overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
  Q_PROPERTY(bool open READ open NOTIFY openChanged)

 public:
  explicit ModalWatch(QObject* parent = nullptr);

  QQuickItem* overlay() const { return overlay_; }
  void setOverlay(QQuickItem* overlay);
  bool open() const { return open_; }

 signals:
  void overlayChanged();
  void openChanged();

 private slots:
  void popupShowing();
  void popupHiding();

 private:
  void watchChildren();
  void update();

  QPointer<QQuickItem> overlay_;
  QMetaObject::Connection children_;
  // The popups seen on the overlay, and those whose closing has started.
  QSet<const QObject*> watched_;
  QSet<const QObject*> closing_;
  bool open_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_UI_MODAL_WATCH_H_
