#include "inventory/inventory_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcInventory, "sorvanta.inventory")

}  // namespace sorvanta
