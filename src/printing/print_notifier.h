// How printing reports to the user: a snackbar of a kind with the text of
// a translation key, shown for some seconds. Injected so that the print
// service and the printer settings run (and are tested) without a window.
#ifndef SORVANTA_PRINTING_PRINT_NOTIFIER_H_
#define SORVANTA_PRINTING_PRINT_NOTIFIER_H_

#include <functional>

#include "data/enums.h"

namespace sorvanta {

using PrintNotifier = std::function<void(SnackType type, const char* key, int seconds)>;

// showNotification with the key's text in the interface language.
PrintNotifier snackbarPrintNotifier();

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_PRINT_NOTIFIER_H_
