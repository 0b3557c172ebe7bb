#include "i18n/translation_map.h"

#include <QStringList>
#include <nlohmann/json.hpp>

namespace sorvanta {

const QString* TranslationMap::find(const QString& key) const {
  auto it = index.constFind(key);
  if (it == index.constEnd()) return nullptr;
  return &entries[*it].second;
}

QString TranslationMap::value(const QString& key, const QString& fallback) const {
  const QString* text = find(key);
  return text ? *text : fallback;
}

QStringList TranslationMap::keys() const {
  QStringList out;
  out.reserve(entries.size());
  for (const auto& entry : entries) out.append(entry.first);
  return out;
}

void TranslationMap::append(const QString& key, const QString& text) {
  auto it = index.constFind(key);
  if (it != index.constEnd()) {
    entries[*it].second = text;
    return;
  }
  index.insert(key, entries.size());
  entries.append({key, text});
}

bool TranslationMap::fromJson(const QByteArray& json, TranslationMap* out, QString* error) {
  *out = TranslationMap();
  // ordered_json keeps the members in the order they are written, which is
  // the order the maps are offered in.
  const auto doc = nlohmann::ordered_json::parse(json.cbegin(), json.cend(), nullptr,
                                                 /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *error = QStringLiteral("not valid JSON");
    return false;
  }
  if (!doc.is_object()) {
    *error = QStringLiteral("not a JSON object");
    return false;
  }
  TranslationMap map;
  map.entries.reserve(static_cast<qsizetype>(doc.size()));
  for (const auto& [key, text] : doc.items()) {
    if (!text.is_string()) {
      *error = QStringLiteral("the value of \"%1\" is not a text").arg(QString::fromStdString(key));
      return false;
    }
    map.append(QString::fromStdString(key), QString::fromStdString(text.get<std::string>()));
  }
  *out = std::move(map);
  return true;
}

}  // namespace sorvanta
