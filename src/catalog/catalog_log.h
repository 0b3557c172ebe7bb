// The catalogue's logging category, "sorvanta.catalog".
#ifndef SORVANTA_CATALOG_CATALOG_LOG_H_
#define SORVANTA_CATALOG_CATALOG_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcCatalog)

}  // namespace sorvanta

#endif  // SORVANTA_CATALOG_CATALOG_LOG_H_
