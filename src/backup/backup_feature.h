// Backup and restore as a feature: the backup tab of the settings page,
// offered on a standalone PC and on a LAN server, never on a LAN client.
#ifndef SORVANTA_BACKUP_BACKUP_FEATURE_H_
#define SORVANTA_BACKUP_BACKUP_FEATURE_H_

#include <optional>

#include "app/core/feature.h"
#include "backup/backup_service.h"

namespace sorvanta {

Feature backupFeature(const AppContext& app);

// Journeys: the restarter that the backup tab's controller is made with
// from now on, in place of the application's (none: the application's).
void setBackupRestarterForTesting(std::optional<Restarter> restarter);

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_FEATURE_H_
