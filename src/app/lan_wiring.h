// Connects the shell to the LAN role: a server that cannot start, a server
// that cannot be reached and a server that refuses the LAN key are shown to
// the user (the last two on the LAN setup page); the LAN client's
// change events and link status reach the controllers and the sidebar
// through SyncEventHub; and the start routine gets the step that starts the
// role of the loaded LAN configuration.
#ifndef SORVANTA_APP_LAN_WIRING_H_
#define SORVANTA_APP_LAN_WIRING_H_

#include "app/startup_controller.h"

namespace sorvanta {

// Call once before the first route. Returns the start routine's steps with
// the LAN role's start in them.
StartupSteps connectShellToLan();

}  // namespace sorvanta

#endif  // SORVANTA_APP_LAN_WIRING_H_
