#include "printing/discovery/discovery_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcPrinterDiscovery, "sorvanta.printing.discovery")

}  // namespace sorvanta
