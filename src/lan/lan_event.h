// LanEvent: one change of a box entry, as the data layer hands it on after a
// local write and as the LAN server sends it to its clients.
#ifndef SORVANTA_LAN_LAN_EVENT_H_
#define SORVANTA_LAN_LAN_EVENT_H_

#include <optional>
#include <string>

#include "data/enums.h"
#include "store/value.h"

namespace sorvanta {

struct LanEvent {
  LanEventType event = LanEventType::put;
  std::string box{};
  std::optional<std::string> key{};  // the key written or deleted
  std::optional<vorn::Map> data{};   // the map written; none for a delete

  friend bool operator==(const LanEvent&, const LanEvent&) = default;
};

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_EVENT_H_
