// The map form of a LanEvent and its JSON text, as the LAN server sends a
// change on the change socket and the LAN client reads it back.
#ifndef SORVANTA_LAN_LAN_EVENT_JSON_H_
#define SORVANTA_LAN_LAN_EVENT_JSON_H_

#include <string>

#include "lan/lan_event.h"
#include "store/value.h"

namespace sorvanta {

// Keys in this order: "event" ("put" or "delete"), "box", "key" (only when
// set), "data" (only when set).
vorn::Map lanEventToMap(const LanEvent& event);
// The JSON text of lanEventToMap; throws JsonError for data that JSON
// cannot carry.
std::string encodeLanEvent(const LanEvent& event);

// Reads the map form: "event" names the type exactly, put when absent or
// unknown; "box" must be a text; "key" a text or null; "data" a map or
// null. Anything else throws RecordTypeError.
LanEvent lanEventFromMap(const vorn::Map& map);

}  // namespace sorvanta

#endif  // SORVANTA_LAN_LAN_EVENT_JSON_H_
