#include "printing/print_notifier.h"

#include "app/ui_text.h"
#include "ui/notification_center.h"

namespace sorvanta {

PrintNotifier snackbarPrintNotifier() {
  return [](SnackType type, const char* key, int seconds) {
    showNotification(type, uiText(QString::fromUtf8(key)), seconds);
  };
}

}  // namespace sorvanta
