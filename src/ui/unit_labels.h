// The translated names of the units, as the unit picker shows them.
#ifndef SORVANTA_UI_UNIT_LABELS_H_
#define SORVANTA_UI_UNIT_LABELS_H_

#include <QString>

#include "data/enums.h"

namespace sorvanta {

// "Kilogram (kg)", "Meter (m)", "Liter (L)", "Unit (un)" in the interface
// language.
QString unitDisplayLabel(UnitDisplay unit);

}  // namespace sorvanta

#endif  // SORVANTA_UI_UNIT_LABELS_H_
