// The sequence every controller puts around an asynchronous operation: the
// operation runs, and its result counts only while the controller is still
// there (alive and not stopped) when it ends; a failure is logged under
// the controller's logging category and, when asked, shown to the user as
// an error notification. A result for a controller that went away is
// dropped without a word: its page is gone.
//
//   std::optional<std::vector<User>> users = co_await guarded(
//       this, [this] { return stopped_; }, lcStaff(), "load", records_.fetchUsers());
//   if (!users) co_return;  // failed (logged) or gone
//
// Single-threaded, on the event loop.
#ifndef SORVANTA_APP_CORE_GUARDED_TASK_H_
#define SORVANTA_APP_CORE_GUARDED_TASK_H_

#include <QDebug>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

#include "app/core/log_name.h"
#include "app/core/notification_center.h"
#include "app/core/ui_text.h"

namespace sorvanta {

// What a guarded operation gives: its value, or for a void operation
// whether it completed.
template <class T>
using GuardedResult = std::optional<std::conditional_t<std::is_void_v<T>, bool, T>>;

// Runs `work` for `owner`. `stopped` tells whether the owner has been
// stopped (its close hook ran). On failure: logged as "<Owner class>.
// <operation>() -> error: <message>" and, when `errorKey` is not null,
// notified with its text. Returns nothing on failure or when the owner went
// away meanwhile.
template <class T>
QCoro::Task<GuardedResult<T>> guarded(QObject* owner, std::function<bool()> stopped,
                                      const QLoggingCategory& log, const char* operation,
                                      QCoro::Task<T> work, const char* errorKey = nullptr) {
  QPointer<QObject> self(owner);
  const QString what = operationName(owner, operation);
  auto gone = [&] { return !self || (stopped && stopped()); };
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(work);
      if (gone()) co_return std::nullopt;
      co_return true;
    } else {
      T value = co_await std::move(work);
      if (gone()) co_return std::nullopt;
      co_return std::optional<T>(std::move(value));
    }
  } catch (const std::exception& e) {
    qCDebug(log).noquote() << what << "-> error:" << e.what();
  }
  if (!gone() && errorKey) {
    showNotification(SnackType::error, uiText(QString::fromLatin1(errorKey)));
  }
  co_return std::nullopt;
}

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_GUARDED_TASK_H_
