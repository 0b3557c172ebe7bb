#include "ui/modal_watch.h"

namespace sorvanta {
namespace {

// The popup whose item `child` is: a popup's item (QQuickPopupItem) has
// the popup itself, which carries `modal`, as its QObject parent.
QObject* popupOf(const QQuickItem* child) {
  return child->inherits("QQuickPopupItem") ? child->parent() : nullptr;
}

}  // namespace

ModalWatch::ModalWatch(QObject* parent) : QObject(parent) {}

void ModalWatch::setOverlay(QQuickItem* overlay) {
  if (overlay == overlay_) return;
  disconnect(children_);
  overlay_ = overlay;
  if (overlay_) {
    children_ = connect(overlay_, &QQuickItem::childrenChanged, this, &ModalWatch::watchChildren);
  }
  emit overlayChanged();
  watchChildren();
}

void ModalWatch::watchChildren() {
  if (overlay_) {
    for (QQuickItem* child : overlay_->childItems()) {
      QObject* popup = popupOf(child);
      if (!popup || watched_.contains(popup)) continue;
      watched_.insert(popup);
      // A popup's item may stay on the overlay, hidden, once closed.
      connect(child, &QQuickItem::visibleChanged, this, &ModalWatch::update);
      connect(popup, SIGNAL(aboutToShow()), this, SLOT(popupShowing()));
      connect(popup, SIGNAL(aboutToHide()), this, SLOT(popupHiding()));
      connect(popup, &QObject::destroyed, this, [this, popup] {
        watched_.remove(popup);
        closing_.remove(popup);
        update();
      });
    }
  }
  update();
}

void ModalWatch::popupShowing() {
  closing_.remove(sender());
  update();
}

void ModalWatch::popupHiding() {
  closing_.insert(sender());
  update();
}

void ModalWatch::update() {
  bool open = false;
  if (overlay_) {
    for (const QQuickItem* child : overlay_->childItems()) {
      const QObject* popup = popupOf(child);
      if (popup && child->isVisible() && !closing_.contains(popup) &&
          popup->property("modal").toBool()) {
        open = true;
        break;
      }
    }
  }
  if (open == open_) return;
  open_ = open;
  emit openChanged();
}

}  // namespace sorvanta
