// The inventory feature's logging category, "sorvanta.inventory".
#ifndef SORVANTA_INVENTORY_INVENTORY_LOG_H_
#define SORVANTA_INVENTORY_INVENTORY_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcInventory)

}  // namespace sorvanta

#endif  // SORVANTA_INVENTORY_INVENTORY_LOG_H_
