// How a page controller tells the user an outcome and asks a yes-or-no
// question: the snackbar and the confirmation dialog of the application,
// or, in tests, functions that record what was said and answer at once.
#ifndef SORVANTA_APP_CORE_PAGE_FEEDBACK_H_
#define SORVANTA_APP_CORE_PAGE_FEEDBACK_H_

#include <QString>

#include <QCoroTask>
#include <functional>
#include <optional>

#include "app/core/confirm_dialog_service.h"
#include "app/core/notification_center.h"
#include "data/enums.h"

namespace sorvanta {

struct PageFeedback {
  // A snackbar of the kind with the message, for 3 seconds at the bottom.
  std::function<void(SnackType type, const QString& message)> notify;
  // The confirmation dialog: true only for the confirm button.
  std::function<QCoro::Task<std::optional<bool>>(QString title, QString message,
                                                 QString confirmLabel)>
      confirm;

  // The application's snackbar and dialog.
  static PageFeedback app() {
    PageFeedback f;
    f.notify = [](SnackType type, const QString& message) { showNotification(type, message); };
    f.confirm = [](QString title, QString message, QString label) {
      return showConfirmDialog(title, message, label);
    };
    return f;
  }
};

}  // namespace sorvanta

#endif  // SORVANTA_APP_CORE_PAGE_FEEDBACK_H_
