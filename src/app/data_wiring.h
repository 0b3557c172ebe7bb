// Connects the shell's controllers to the data layer: the staff page's
// record operations and the session's lookups go through the typed record
// access, so they work alike in standalone, server and client mode.
#ifndef SORVANTA_APP_DATA_WIRING_H_
#define SORVANTA_APP_DATA_WIRING_H_

#include "app/core/session_controller.h"
#include "staff/staff_records.h"

namespace sorvanta {

// The session's reads over the typed record access.
SessionLookups dataSessionLookups();
// The staff page's operations over the typed record access.
StaffRecords dataStaffRecords();

// Installs both: staffRecords() and, for the start routine, the lookups a
// session gets when the start-up controller creates it. A session that is
// registered already gets them too. Call once before the first route.
void connectShellToDataLayer();

}  // namespace sorvanta

#endif  // SORVANTA_APP_DATA_WIRING_H_
