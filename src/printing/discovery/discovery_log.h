// The printer discovery layer's logging category,
// "sorvanta.printing.discovery": the only place it reports to.
#ifndef SORVANTA_PRINTING_DISCOVERY_DISCOVERY_LOG_H_
#define SORVANTA_PRINTING_DISCOVERY_DISCOVERY_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcPrinterDiscovery)

}  // namespace sorvanta

#endif  // SORVANTA_PRINTING_DISCOVERY_DISCOVERY_LOG_H_
