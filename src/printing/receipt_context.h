// The ReceiptContext of this PC: the session's current store, texts in the
// interface language and dates read in the local time zone.
#ifndef SORVANTA_PRINTING_RECEIPT_CONTEXT_H_
#define SORVANTA_PRINTING_RECEIPT_CONTEXT_H_

#include <QDateTime>
#include <QString>

#include <stdexcept>

#include "data/clock.h"
#include "printing/receipt_layouts.h"

namespace sorvanta {

class SessionController;

// A layout was asked for while no store is loaded.
class NoCurrentStoreError : public std::runtime_error {
 public:
  NoCurrentStoreError() : std::runtime_error("No current store") {}
};

// The wall-clock reading of `t` in the zone in force, as a QDateTime
// without a zone (the records' local time).
QDateTime localDateTime(Instant t);

// The context of `store` in `language` ("pt" or "en"); logos resolve
// against the data folder.
ReceiptContext receiptContextFor(Store store, const QString& language);

// The context of the session's current store in the interface language.
// Throws NoCurrentStoreError when `session` is null or holds no store.
ReceiptContext sessionReceiptContext(const SessionController* session);

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_RECEIPT_CONTEXT_H_
