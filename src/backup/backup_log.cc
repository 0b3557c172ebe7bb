#include "backup/backup_log.h"

namespace sorvanta {

Q_LOGGING_CATEGORY(lcBackup, "sorvanta.backup")

}  // namespace sorvanta
