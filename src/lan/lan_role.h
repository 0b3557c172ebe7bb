// LanRole: starts, stops and switches the LAN role that the LAN
// configuration in force names (LanService::config): nothing when
// standalone, the LAN server in server mode, the LAN client in client
// mode; and tests whether a server answers at an address.
//
// A server without a LAN key gets a new one (generateLanKey), which is
// stored with its configuration before the server starts; a server never
// starts without a key.
//
// What the user sees of a failure (a notification, a move to the LAN
// setup page) is the shell's: it sets the hooks. Everything runs on the
// event loop thread.
#ifndef SORVANTA_LAN_LAN_ROLE_H_
#define SORVANTA_LAN_LAN_ROLE_H_

#include <QCoroTask>

#include <functional>
#include <string>

#include "lan/lan_client.h"
#include "lan/lan_config.h"

namespace sorvanta {

class LanServer;

class LanRole {
 public:
  LanRole() = delete;

  struct Hooks {
    // The server could not start on that port ("lan.server_start_failed").
    std::function<void(int port)> serverStartFailed;
    // The client's ping of its server failed ("/server-setup" and
    // "lan.test_failed").
    std::function<void()> serverUnreachable;
    // The client's server answered but refused the LAN key; when unset,
    // serverUnreachable is called instead.
    std::function<void()> serverRefusedKey = {};
  };
  static void setHooks(Hooks hooks);

  // Hands the data layer the LAN client (for client mode) and the LAN
  // server's change notification. start and apply do it too; calling it
  // again changes nothing.
  static void attachToDataLayer();

  // Starts the role of LanService::config(); completes normally in every
  // case.
  //   none, standalone: nothing.
  //   server: when no server runs, starts it on the configured port with
  //     the configuration's key (making and storing one first when there is
  //     none). On failure: logs "LanService: failed to start server: " with
  //     the error and calls serverStartFailed.
  //   client: configures the client, pings the server (at most 5 s) and on
  //     success opens the change socket without waiting for it; on failure
  //     calls serverRefusedKey (a refused key) or serverUnreachable,
  //     leaving the client configured and unconnected.
  static QCoro::Task<> start();
  // Stops the role in force: the server (server mode), the client's change
  // socket (client mode), else nothing.
  static void stop();
  // Stops the old role, makes `config` current, stores it in the local box
  // "store" and starts it. A config without a LAN key takes the key of the
  // configuration in force. A failure to store ends apply with that error,
  // the old role stopped and the new configuration current.
  static QCoro::Task<> apply(LanConfig config);
  // Whether a server answers the ping at host:port with the key of the
  // configuration in force within 5 s.
  static QCoro::Task<bool> testConnection(std::string host, int port);
  // The same with the given key (a key typed on the LAN setup page).
  static QCoro::Task<bool> testConnection(std::string host, int port, std::string key);
  // The same ping, telling a refused key from a server that cannot be
  // reached.
  static QCoro::Task<LanProbe> probeConnection(std::string host, int port, std::string key);
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_ROLE_H_
