#include "spreadsheets/spreadsheets_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcSpreadsheets, "sorvanta.spreadsheets")

}  // namespace sorvanta
