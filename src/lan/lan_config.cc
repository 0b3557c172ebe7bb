#include "lan/lan_config.h"

#include <cmath>
#include <stdexcept>

#include "data/record_error.h"

namespace sorvanta {
namespace {

std::string textOrEmpty(const vorn::Map& map, std::string_view key) {
  const vorn::Value* v = map.find(key);
  if (v == nullptr || v->isNull()) return {};
  if (!v->isString())
    throw RecordTypeError("LanConfig: \"" + std::string(key) + "\" is not a text");
  return v->asString();
}

int readPort(const vorn::Map& map) {
  const vorn::Value* v = map.find(std::string_view("port"));
  if (v == nullptr || v->isNull()) return kDefaultLanPort;
  int64_t port;
  if (v->isInt()) {
    port = v->asInt();
  } else if (v->isDouble()) {
    const double d = std::trunc(v->asDouble());
    port = std::isfinite(d) && std::fabs(d) < 1e9 ? static_cast<int64_t>(d) : -1;
  } else {
    throw RecordTypeError("LanConfig: \"port\" is not a number");
  }
  if (!isValidLanPort(port))
    throw std::out_of_range("LanConfig: port " + std::to_string(port) + " is not in 1..65535");
  return static_cast<int>(port);
}

}  // namespace

LanConfig LanConfig::fromJson(const vorn::Map& map) {
  LanConfig c;
  const vorn::Value* mode = map.find(std::string_view("mode"));
  if (mode != nullptr && mode->isString())
    c.mode = enumByName<LanMode>(mode->asString()).value_or(LanMode::standalone);
  c.serverIp = textOrEmpty(map, "serverIp");
  c.port = readPort(map);
  c.lanKey = textOrEmpty(map, "lanKey");
  return c;
}

vorn::Map LanConfig::toJson() const {
  vorn::Map m;
  m.append("mode", std::string(enumName(mode)));
  m.append("serverIp", serverIp);
  m.append("port", int64_t{port});
  m.append("lanKey", lanKey);
  return m;
}

std::string LanConfig::toString() const {
  return "LanConfig(mode: " + enumToString(mode) + ", serverIp: " + serverIp +
         ", port: " + std::to_string(port) + ")";
}

}  // namespace sorvanta
