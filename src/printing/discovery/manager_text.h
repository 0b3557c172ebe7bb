// Small text helpers shared by PrinterManager's source files.
#ifndef SORVANTA_PRINTING_DISCOVERY_MANAGER_TEXT_H_
#define SORVANTA_PRINTING_DISCOVERY_MANAGER_TEXT_H_

#include <QString>

#include <exception>
#include <optional>

#include "printing/discovery/discovery_log.h"

namespace sorvanta::discovery::detail {

// One line of the layer's debug log.
inline void log(const QString& line) { qCDebug(lcPrinterDiscovery).noquote() << line; }

inline QString errorText(const std::exception& e) { return QString::fromStdString(e.what()); }

// The trimmed text, or none when it is empty.
inline std::optional<QString> trimmedOrNone(const std::optional<QString>& s) {
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

inline bool hasText(const std::optional<QString>& s) { return s && !s->isEmpty(); }

}  // namespace sorvanta::discovery::detail

#endif  // SORVANTA_PRINTING_DISCOVERY_MANAGER_TEXT_H_
