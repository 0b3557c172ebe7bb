#include "setup/country_list_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "setup/country_list.h"

namespace sorvanta {
namespace {

QVariant role(const CountryListModel& m, int row, CountryListModel::Role r) {
  return m.data(m.index(row), r);
}

TEST(CountryListModelTest, StartsLoadingAndLoadShowsWholeList) {
  CountryListModel model;
  EXPECT_TRUE(model.loading());
  EXPECT_EQ(model.rowCount(), 0);
  model.search("bra");  // nothing loaded yet: still empty, no crash
  model.search("");
  EXPECT_EQ(model.rowCount(), 0);

  QSignalSpy loadingChanged(&model, &CountryListModel::loadingChanged);
  ASSERT_TRUE(model.load());
  EXPECT_FALSE(model.loading());
  EXPECT_EQ(loadingChanged.count(), 1);
  EXPECT_EQ(model.rowCount(), loadCountries().size());

  const int br = model.indexOfCode("BR");
  ASSERT_GE(br, 0);
  EXPECT_EQ(role(model, br, CountryListModel::NameRole), "Brazil");
  EXPECT_EQ(role(model, br, CountryListModel::NativeNameRole), "Brasil");
  EXPECT_EQ(role(model, br, CountryListModel::PhoneCodeRole), "+55");
  EXPECT_EQ(role(model, br, CountryListModel::CurrencyRole), "BRL");
  EXPECT_EQ(role(model, br, CountryListModel::CurrencySymbolRole), "R$");
  EXPECT_EQ(role(model, br, CountryListModel::FlagSourceRole), "qrc:/assets/countries/flags/br.png");
  EXPECT_EQ(model.get(br).code, "BR");
  EXPECT_EQ(model.get(-1), CountryInfo());
  EXPECT_EQ(model.get(model.rowCount()), CountryInfo());

  const auto names = model.roleNames();
  for (const char* name : {"name", "code", "phoneCode", "nativeName", "currency",
                           "currencySymbol", "flagSource"}) {
    EXPECT_TRUE(names.values().contains(name)) << name;
  }
}

TEST(CountryListModelTest, SearchFiltersAndEmptyTextRestoresAll) {
  CountryListModel model;
  ASSERT_TRUE(model.load());
  const int all = model.rowCount();
  QSignalSpy countChanged(&model, &CountryListModel::countChanged);

  model.search("MZN");
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.get(0).code, "MZ");
  EXPECT_EQ(model.indexOfCode("BR"), -1);

  model.search("");
  EXPECT_EQ(model.rowCount(), all);
  model.search("no such country");
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(countChanged.count(), 3);
}

}  // namespace
}  // namespace sorvanta
