#include "lan/lan_event_json.h"

#include "data/json_codec.h"
#include "data/record_error.h"

namespace sorvanta {

vorn::Map lanEventToMap(const LanEvent& event) {
  vorn::Map map;
  map.append("event", std::string(enumName(event.event)));
  map.append("box", event.box);
  if (event.key) map.append("key", *event.key);
  if (event.data) map.append("data", *event.data);
  return map;
}

std::string encodeLanEvent(const LanEvent& event) { return encodeJson(lanEventToMap(event)); }

LanEvent lanEventFromMap(const vorn::Map& map) {
  LanEvent event;
  if (const vorn::Value* type = map.find(std::string_view("event")); type && type->isString())
    event.event = enumByName<LanEventType>(type->asString()).value_or(LanEventType::put);
  const vorn::Value* box = map.find(std::string_view("box"));
  if (box == nullptr || !box->isString()) throw RecordTypeError("LanEvent: \"box\" is not a text");
  event.box = box->asString();
  if (const vorn::Value* key = map.find(std::string_view("key")); key && !key->isNull()) {
    if (!key->isString()) throw RecordTypeError("LanEvent: \"key\" is not a text");
    event.key = key->asString();
  }
  if (const vorn::Value* data = map.find(std::string_view("data")); data && !data->isNull()) {
    if (!data->isMap()) throw RecordTypeError("LanEvent: \"data\" is not a map");
    event.data = data->asMap();
  }
  return event;
}

}  // namespace sorvanta
