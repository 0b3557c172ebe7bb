// The session's reads over the data layer's typed record access, so they
// work alike in standalone, server and client mode.
#ifndef SORVANTA_APP_DATA_WIRING_H_
#define SORVANTA_APP_DATA_WIRING_H_

#include "app/core/session_controller.h"

namespace sorvanta {

SessionLookups dataSessionLookups();

}  // namespace sorvanta

#endif  // SORVANTA_APP_DATA_WIRING_H_
