#include "ui/unit_labels.h"

#include "app/core/ui_text.h"
#include "ui/units.h"

namespace sorvanta {

QString unitDisplayLabel(UnitDisplay unit) {
  const std::string_view key = unitDisplayLabelKey(unit);
  return uiText(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
}

}  // namespace sorvanta
