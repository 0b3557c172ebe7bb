// The logging category of the box store, "sorvanta.store": the store's own
// lines (recoveries, damage, failed syncs) and the data layer's notices of
// damaged records.
#ifndef SORVANTA_DATA_STORE_LOG_H_
#define SORVANTA_DATA_STORE_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcStore)

}  // namespace sorvanta

#endif  // SORVANTA_DATA_STORE_LOG_H_
