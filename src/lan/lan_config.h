// LanConfig: the LAN role of this PC (standalone, server or client), the
// server's address and port, and the LAN key that a server and its clients
// share. Stored in the PC's own box "store" under "_lan_config" as
//   {"mode": "server", "serverIp": "", "port": 8080, "lanKey": "..."}
// (keys in this order); lan_service.h reads and writes it.
//
// The LAN key is a secret: toString leaves it out, and nothing logs it.
#ifndef SORVANTA_LAN_LAN_CONFIG_H_
#define SORVANTA_LAN_LAN_CONFIG_H_

#include <cstdint>
#include <string>

#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

inline constexpr int kDefaultLanPort = 8080;

// Whether port is a TCP port a server can listen on: 1 to 65535.
constexpr bool isValidLanPort(int64_t port) { return port >= 1 && port <= 65535; }

struct LanConfig {
  LanMode mode = LanMode::standalone;
  std::string serverIp{};  // the server's IPv4 address, as entered (clients)
  int port = kDefaultLanPort;
  std::string lanKey{};

  // Reads the map form. "mode": the LanMode of exactly that name, else
  // standalone. "serverIp" and "lanKey": a text, "" when absent or null.
  // "port": a number cut to an integer (8080.0 gives 8080), 8080 when absent
  // or null. A value of another kind throws RecordTypeError; a port outside
  // 1..65535 throws std::out_of_range.
  static LanConfig fromJson(const vorn::Map& map);
  // The map form, keys "mode", "serverIp", "port", "lanKey" in this order.
  vorn::Map toJson() const;
  // "LanConfig(mode: LanMode.server, serverIp: 192.168.0.2, port: 8080)";
  // never the LAN key.
  std::string toString() const;

  friend bool operator==(const LanConfig&, const LanConfig&) = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_CONFIG_H_
