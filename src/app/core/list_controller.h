// ListController: the base of a page (or settings tab) that lists the
// records of a box, edits one in a form dialog, deletes one after a
// confirmation and tells the user each outcome. A subclass holds its list
// model, its form and its records struct, and writes its operations with
// the three steps below; each runs through guarded(), logs under the
// feature's category as "<Class>.<operation>() -> error: ..." and speaks
// through the PageFeedback given to the constructor.
//
//   QCoro::Task<void> load() override {
//     auto presets = co_await read("load", records_.getAll());
//     if (presets) model_->setPresets(std::move(*presets));
//   }
//   saved = co_await change("saveDiscount", records_.save(preset),
//                           "discount.created.success");
//   const bool yes = co_await confirmed();
//   if (yes) co_await deleteDiscount(id);
//
// Give change() the write's task, never a lambda made in the co_await
// expression, and await into a local rather than in a condition: gcc 12
// destroys such a lambda twice, and mishandles a co_await in an `if`.
//
// Loading: `loading` is on while any read runs; reads that overlap (a tab
// shown while a change reloads) each hand their result over as they end,
// so the last to end sets the list. A failed read keeps the list and
// shows nothing. The controller loads when it starts; its page or tab
// calls reload() when shown.
//
// After onStop() nothing more reaches the list, the form or the user, and
// the controller may be deleted while an operation waits: an operation
// touches only its locals until the wait is over.
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_APP_CORE_LIST_CONTROLLER_H_
#define SORVANTA_APP_CORE_LIST_CONTROLLER_H_

#include <QLoggingCategory>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <QCoroTask>
#include <optional>
#include <utility>

#include "app/core/controller.h"
#include "app/core/guarded_task.h"
#include "app/core/page_feedback.h"

namespace sorvanta {

class FormState;

class ListController : public sorvanta::Controller {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)

 public:
  // `log`: the feature's category (it lives for the whole process).
  // `feedback`: both parts set (PageFeedback::app() in the application).
  ListController(const QLoggingCategory& log, PageFeedback feedback, QObject* parent = nullptr);

  // Starts the first load.
  void onStart() override;
  // Closes `form` (when given to watchForm) and stops every operation
  // from reaching the list or the user.
  void onStop() override;

  bool loading() const { return runningReads_ > 0; }
  bool stopped() const { return stopped_; }

  // Replaces the list with what the box holds now.
  virtual QCoro::Task<void> load() = 0;
  // Starts load() without waiting for it.
  Q_INVOKABLE void reload();

 signals:
  void loadingChanged();
  // The page should show the form dialog.
  void formRequested();

 protected:
  // The form the close hook closes.
  void watchForm(FormState* form) { form_ = form; }

  // Runs one read of a load with `loading` on. Gives nothing when it
  // failed (logged, not shown) or when the controller stopped meanwhile.
  template <class T>
  QCoro::Task<std::optional<T>> read(const char* operation, QCoro::Task<T> work) {
    QPointer<ListController> self(this);
    beginRead();
    std::optional<T> value =
        co_await guarded(this, [this] { return stopped_; }, log_, operation, std::move(work));
    if (self) endRead();
    co_return value;
  }

  // Runs a change, `write` (the write's task, refused() for one that
  // cannot start). Once stored the list reloads and, with `successKey`, its
  // text is shown; a failure is logged and, unless `silentFailure`, shown
  // as "common.error_occurred", and the list is not reloaded. Gives whether
  // the write was stored.
  QCoro::Task<bool> change(const char* operation, QCoro::Task<void> write,
                           const char* successKey = nullptr, bool silentFailure = false);
  // A write that fails with `why` ("no store in the session").
  static QCoro::Task<void> refused(const char* why);

  // Asks with the title "common.delete_confirm_title", the text of
  // `messageKey` and the button "common.delete"; true when confirmed while
  // the controller still runs.
  QCoro::Task<bool> confirmed(const char* messageKey = "common.delete_confirm_message");

  // A message of that kind with the text of `key`.
  void notify(SnackType type, const char* key);
  void notifyError() { notify(SnackType::error, "common.error_occurred"); }

  const QLoggingCategory& log() const { return log_; }

 private:
  // Sets `*stored` once `work` has completed.
  static QCoro::Task<void> markStored(QCoro::Task<void> work, bool* stored);
  void beginRead();
  void endRead();

  const QLoggingCategory& log_;
  PageFeedback feedback_;
  FormState* form_ = nullptr;
  int runningReads_ = 0;
  bool stopped_ = false;
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_LIST_CONTROLLER_H_
