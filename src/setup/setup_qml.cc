#include "setup/setup_qml.h"

#include "setup/country_list.h"

namespace sorvanta {

QString SetupPages::flagSource(const QString& code) const { return countryFlagSource(code); }

}  // namespace sorvanta
