#include "app/core/list_controller.h"

#include <stdexcept>

#include "app/core/form_state.h"
#include "app/core/ui_text.h"

namespace sorvanta {
namespace {

QString text(const char* key) { return uiText(QString::fromLatin1(key)); }

}  // namespace

ListController::ListController(const QLoggingCategory& log, PageFeedback feedback,
                               QObject* parent)
    : Controller(parent), log_(log), feedback_(std::move(feedback)) {}

void ListController::onStart() { reload(); }

void ListController::onStop() {
  stopped_ = true;
  if (form_) form_->closeForm();
}

void ListController::reload() { load(); }

void ListController::beginRead() {
  if (++runningReads_ == 1) emit loadingChanged();
}

void ListController::endRead() {
  if (--runningReads_ == 0) emit loadingChanged();
}

QCoro::Task<void> ListController::refused(const char* why) {
  throw std::runtime_error(why);
  co_return;
}

QCoro::Task<void> ListController::markStored(QCoro::Task<void> work, bool* stored) {
  co_await std::move(work);
  *stored = true;
}

QCoro::Task<bool> ListController::change(const char* operation, QCoro::Task<void> write,
                                         const char* successKey, bool silentFailure) {
  QPointer<ListController> self(this);
  bool stored = false;
  co_await guarded(this, [this] { return stopped_; }, log_, operation,
                   markStored(std::move(write), &stored));
  if (!self || stopped_) co_return stored;
  if (!stored) {
    if (!silentFailure) notifyError();
    co_return false;
  }
  co_await load();
  if (!self || stopped_) co_return true;
  if (successKey) notify(SnackType::success, successKey);
  co_return true;
}

QCoro::Task<bool> ListController::confirmed(const char* messageKey) {
  QPointer<ListController> self(this);
  const PageFeedback feedback = feedback_;  // the controller may go while the dialog shows
  const std::optional<bool> answer =
      co_await feedback.confirm(text("common.delete_confirm_title"),
                                text(messageKey), text("common.delete"));
  co_return self && !stopped_ && answer == true;
}

void ListController::notify(SnackType type, const char* key) {
  if (feedback_.notify) feedback_.notify(type, text(key));
}

}  // namespace sorvanta
