// The state of one form dialog: its text fields, flags and busy state.
// open() fills it afresh (prepare) before the dialog is first drawn, and
// close() releases what it made (release). A load or a save that the dialog
// started may finish after the dialog closed, or after it was closed and
// opened again: such a result must be dropped. An Opening taken when the
// work starts tells whether that same opening is still on screen.
//
// Single-threaded.
#ifndef SORVANTA_APP_CORE_FORM_STATE_H_
#define SORVANTA_APP_CORE_FORM_STATE_H_

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

namespace sorvanta {

class FormState : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)

 public:
  using QObject::QObject;

  // A handle on one opening of the form, for work that outlives a wait.
  class Opening {
   public:
    explicit Opening(FormState* form)
        : form_(form), serial_(form ? form->serial_ : 0) {}
    // True while the form is alive, open, and not reopened since.
    bool stillOpen() const {
      return form_ && form_->open_ && form_->serial_ == serial_;
    }
    FormState* form() const { return form_.data(); }

   private:
    QPointer<FormState> form_;
    quint64 serial_;
  };

  bool isOpen() const { return open_; }
  Opening opening() { return Opening(this); }

  // Closes a held opening first, then prepares a fresh one.
  void openForm() {
    if (open_) closeForm();
    ++serial_;
    open_ = true;
    prepare();
    emit isOpenChanged();
  }

  // Releases the fields; closing a closed form does nothing.
  Q_INVOKABLE void closeForm() {
    if (!open_) return;
    open_ = false;
    release();
    emit isOpenChanged();
  }

 signals:
  void isOpenChanged();

 protected:
  virtual void prepare() {}
  virtual void release() {}

 private:
  bool open_ = false;
  quint64 serial_ = 0;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_FORM_STATE_H_
