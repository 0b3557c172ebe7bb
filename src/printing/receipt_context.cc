#include "printing/receipt_context.h"

#include <chrono>

#include "app/core/session_controller.h"
#include "app/core/ui_text.h"
#include "data/storage_service.h"
#include "data/time_zone.h"
#include "i18n/translate.h"
#include "ui/formatting.h"

namespace sorvanta {

QDateTime localDateTime(Instant t) {
  using namespace std::chrono;
  const LocalTime local = localTimeZone().toLocal(t);
  const auto day = floor<days>(local);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> hms{local - day};
  return QDateTime(QDate(static_cast<int>(ymd.year()), static_cast<int>(unsigned(ymd.month())),
                         static_cast<int>(unsigned(ymd.day()))),
                   QTime(static_cast<int>(hms.hours().count()),
                         static_cast<int>(hms.minutes().count()),
                         static_cast<int>(hms.seconds().count()),
                         static_cast<int>(duration_cast<milliseconds>(hms.subseconds()).count())));
}

ReceiptContext receiptContextFor(Store store, const QString& language) {
  ReceiptContext ctx;
  ctx.store = std::move(store);
  ctx.tr = [language](const char* key) { return translate(QString::fromUtf8(key), language); };
  ctx.dateTime = [language](Instant t) { return formatDateTime(localDateTime(t), language); };
  ctx.timeOfDay = [language](Instant t) { return formatTimeOfDay(localDateTime(t), language); };
  ctx.resolvePath = [](const QString& stored) { return StorageService::resolvePath(stored); };
  return ctx;
}

ReceiptContext sessionReceiptContext(const SessionController* session) {
  if (!session || !session->currentStore()) throw NoCurrentStoreError();
  return receiptContextFor(*session->currentStore(), interfaceLanguage());
}

}  // namespace sorvanta
