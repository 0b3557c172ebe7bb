// The backup feature's logging category, "sorvanta.backup".
#ifndef SORVANTA_BACKUP_BACKUP_LOG_H_
#define SORVANTA_BACKUP_BACKUP_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcBackup)

}  // namespace sorvanta

#endif  // SORVANTA_BACKUP_BACKUP_LOG_H_
