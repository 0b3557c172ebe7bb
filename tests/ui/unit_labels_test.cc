#include "ui/unit_labels.h"

#include <gtest/gtest.h>

#include "app/qt_app.h"

namespace sorvanta {
namespace {

TEST(UnitLabelsTest, LabelsInTheInterfaceLanguage) {
  testing::qtApp();
  // The interface runs in Portuguese until a locale is chosen.
  EXPECT_EQ(unitDisplayLabel(UnitDisplay::kg), QStringLiteral("Quilograma (kg)"));
  EXPECT_EQ(unitDisplayLabel(UnitDisplay::meter), QStringLiteral("Metro (m)"));
  EXPECT_EQ(unitDisplayLabel(UnitDisplay::liter), QStringLiteral("Litro (L)"));
  EXPECT_EQ(unitDisplayLabel(UnitDisplay::unit), QStringLiteral("Unidade (un)"));
}

}  // namespace
}  // namespace sorvanta
