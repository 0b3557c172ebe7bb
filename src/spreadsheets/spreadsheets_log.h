// The logging category of the workbook services, "sorvanta.spreadsheets".
#ifndef SORVANTA_SPREADSHEETS_SPREADSHEETS_LOG_H_
#define SORVANTA_SPREADSHEETS_SPREADSHEETS_LOG_H_

#include <QLoggingCategory>

namespace sorvanta {

Q_DECLARE_LOGGING_CATEGORY(lcSpreadsheets)

}  // namespace sorvanta

#endif  // SORVANTA_SPREADSHEETS_SPREADSHEETS_LOG_H_
