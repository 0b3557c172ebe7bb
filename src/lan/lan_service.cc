#include "lan/lan_service.h"

#include <stdexcept>

#include "data/record_error.h"
#include "store/vorn.h"

namespace sorvanta {
namespace {

std::optional<LanConfig>& current() {
  static std::optional<LanConfig> config;
  return config;
}

}  // namespace

const std::optional<LanConfig>& LanService::config() { return current(); }

void LanService::setConfig(std::optional<LanConfig> config) { current() = std::move(config); }

LanMode LanService::mode() { return current() ? current()->mode : LanMode::standalone; }

std::optional<LanConfig> LanService::readConfig() {
  vorn::Vorn& engine = vorn::Vorn::instance();
  if (!engine.isOpen(kBox)) return std::nullopt;
  const std::optional<vorn::Value> stored = engine.box(kBox)->get(kKey);
  if (!stored || stored->isNull()) return std::nullopt;
  if (!stored->isMap()) throw RecordTypeError("LanConfig: the stored configuration is not a map");
  return LanConfig::fromJson(stored->asMap());
}

std::optional<LanConfig> LanService::loadConfig() {
  current() = readConfig();
  return current();
}

void LanService::saveConfig(const LanConfig& config) {
  if (!isValidLanPort(config.port))
    throw std::out_of_range("LanConfig: port " + std::to_string(config.port) +
                            " is not in 1..65535");
  vorn::Vorn::instance().box(kBox)->put(kKey, config.toJson());
}

}  // namespace sorvanta
