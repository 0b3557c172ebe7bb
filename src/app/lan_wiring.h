// Connects the shell to the LAN role: the start routine starts the role of
// the loaded LAN configuration; a server that cannot start and a server
// that cannot be reached are shown to the user; the LAN client's change
// events and link status reach the controllers and the sidebar through
// SyncEventHub.
#ifndef SORVANTA_APP_LAN_WIRING_H_
#define SORVANTA_APP_LAN_WIRING_H_

namespace sorvanta {

// Call once before the first route, after the router is made.
void connectShellToLan();

}  // namespace sorvanta

#endif  // SORVANTA_APP_LAN_WIRING_H_
