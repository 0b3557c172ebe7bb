#include "printing/print_notifier.h"

#include "app/core/notification_center.h"
#include "app/core/ui_text.h"

namespace sorvanta {

PrintNotifier snackbarPrintNotifier() {
  return [](SnackType type, const char* key, int seconds) {
    showNotification(type, uiText(QString::fromUtf8(key)), seconds);
  };
}

}  // namespace sorvanta
