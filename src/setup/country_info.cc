#include "setup/country_info.h"

#include <nlohmann/json.hpp>

namespace sorvanta {
namespace {

QString requiredText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) {
    throw CountryListError(std::string("CountryInfo: \"") + key +
                           "\" is missing or not a text");
  }
  return QString::fromStdString(it->get_ref<const std::string&>());
}

QString optionalText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return QString();
  if (!it->is_string()) {
    throw CountryListError(std::string("CountryInfo: \"") + key + "\" is not a text");
  }
  return QString::fromStdString(it->get_ref<const std::string&>());
}

}  // namespace

CountryInfo CountryInfo::fromJson(const nlohmann::json& object) {
  if (!object.is_object()) throw CountryListError("CountryInfo: entry is not an object");
  CountryInfo info;
  info.name = requiredText(object, "name");
  info.code = requiredText(object, "code");
  info.phoneCode = requiredText(object, "phoneCode");
  info.flagEmoji = requiredText(object, "flagEmoji");
  info.nativeName = requiredText(object, "nativeName");
  info.currency = optionalText(object, "currency");
  info.currencySymbol = optionalText(object, "currencySymbol");
  return info;
}

QString CountryInfo::toString() const {
  return QStringLiteral("CountryInfo(name: ") + name + QStringLiteral(", code: ") + code +
         QStringLiteral(", phoneCode: ") + phoneCode + QStringLiteral(", flagEmoji: ") +
         flagEmoji + QStringLiteral(", nativeName: ") + nativeName +
         QStringLiteral(", currency: ") + currency + QStringLiteral(", currencySymbol: ") +
         currencySymbol + QStringLiteral(")");
}

bool CountryInfo::matches(const QString& lowerQuery) const {
  // Lower-casing is Unicode-aware on both sides (the caller lower-cases the
  // query with the same QString::toLower), so "ÅLAND" finds "åland".
  return name.toLower().contains(lowerQuery) || nativeName.toLower().contains(lowerQuery) ||
         code.toLower().contains(lowerQuery) || currency.toLower().contains(lowerQuery) ||
         currencySymbol.toLower().contains(lowerQuery) || phoneCode.contains(lowerQuery);
}

}  // namespace sorvanta
