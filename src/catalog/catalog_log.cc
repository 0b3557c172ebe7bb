#include "catalog/catalog_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcCatalog, "sorvanta.catalog")

}  // namespace sorvanta
