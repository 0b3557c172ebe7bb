// LanService: the LAN configuration in force for the process.
//
// The configuration is kept on this PC even in client mode, because the
// client must know where its server is before it can reach any record; it
// therefore bypasses the data layer (which would route it to the server)
// and emits no change event to other PCs. A PC that was never configured
// behaves as standalone.
//
// config() is consulted on every data operation, so switching role needs no
// restart of the data layer. Event-loop thread only.
#ifndef SORVANTA_LAN_LAN_SERVICE_H_
#define SORVANTA_LAN_LAN_SERVICE_H_

#include <optional>
#include <string>

#include "data/box_names.h"
#include "data/enums.h"
#include "lan/lan_config.h"

namespace sorvanta {

class LanService {
 public:
  LanService() = delete;

  // The box and key under which the configuration is stored.
  static constexpr const char* kBox = boxes::kStore;
  static constexpr const char* kKey = "_lan_config";

  // The configuration in force, or none until loaded.
  static const std::optional<LanConfig>& config();
  static void setConfig(std::optional<LanConfig> config);
  // The mode in force; none counts as standalone.
  static LanMode mode();
  static bool isServer() { return mode() == LanMode::server; }

  // The stored configuration: none when the box "store" is not open or
  // holds no "_lan_config". A stored value of the wrong kind throws
  // RecordTypeError, a stored port outside 1..65535 std::out_of_range.
  static std::optional<LanConfig> readConfig();
  // Sets config() to readConfig() and returns it.
  static std::optional<LanConfig> loadConfig();
  // Writes the configuration into the local box "store". Throws
  // std::out_of_range for a port outside 1..65535 (nothing written) and the
  // engine's error when the box is not open.
  static void saveConfig(const LanConfig& config);
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_SERVICE_H_
