#include "printing/printing_log.h"

#include <exception>
#include <utility>

namespace sorvanta {

Q_LOGGING_CATEGORY(lcPrinting, "sorvanta.printing")

void detachLogged(QCoro::Task<void> task, const char* what) {
  [](QCoro::Task<void> t, const char* label) -> QCoro::Task<void> {
    try {
      co_await t;
    } catch (const std::exception& e) {
      qCDebug(lcPrinting).noquote() << label << e.what();
    }
  }(std::move(task), what);
}

}  // namespace sorvanta
