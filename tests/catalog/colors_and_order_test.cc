// The palette's stored values, the page order of categories and the
// renumbering a drag leaves behind.
#include <gtest/gtest.h>

#include <QColor>

#include <chrono>

#include "catalog/category_order.h"
#include "catalog/color_palette.h"
#include "ui/category_palette.h"

namespace sorvanta {
namespace {

using std::chrono::seconds;

TEST(ColorToInt, GivesThePaletteAsStoredNonNegativeValues) {
  const struct {
    const char* hex;
    int64_t stored;
  } cases[] = {
      {"#0A5AFF", 4278868735}, {"#FE9901", 4294875393}, {"#4CAF50", 4283215696},
      {"#E91E63", 4293467747}, {"#9C27B0", 4288423856}, {"#00BCD4", 4278238420},
      {"#FF5722", 4294924066}, {"#795548", 4286141768}, {"#607D8B", 4284513675},
      {"#3F51B5", 4282339765}, {"#009688", 4278228616}, {"#CDDC39", 4291681337},
      {"#B71C1C", 4290190364}, {"#212121", 4280361249}, {"#616161", 4284572001},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(colorToInt(QColor(QString::fromLatin1(cases[i].hex))), cases[i].stored)
        << cases[i].hex;
    EXPECT_EQ(kCategoryPalette[i], cases[i].stored) << "swatch " << i;
    // Back and forth through a stored value changes nothing.
    EXPECT_EQ(colorToInt(colorFromInt(cases[i].stored)), cases[i].stored);
  }
  // Fractions are cut, not rounded; transparency is kept.
  QColor half;
  half.setRgbF(0.999f, 0.5f, 0.0f, 0.0f);
  EXPECT_EQ(colorToInt(half), (254LL << 16) | (127LL << 8));
}

TEST(PaletteModel, MarksOnlyTheChosenSwatch) {
  PaletteModel palette;
  ASSERT_EQ(palette.count(), 15);
  const auto chosenRows = [&] {
    std::vector<int> rows;
    for (int i = 0; i < palette.count(); ++i) {
      if (palette.value(i, "chosen").toBool()) rows.push_back(i);
    }
    return rows;
  };
  EXPECT_TRUE(chosenRows().empty());
  palette.setChosen(4280361249);  // #212121
  EXPECT_EQ(chosenRows(), std::vector<int>{13});
  palette.setChosen(0xFF2196F3);  // off the palette
  EXPECT_TRUE(chosenRows().empty());
}

Category at(const char* id, int64_t order, int secondsAfter) {
  Category c;
  c.id = id;
  c.name = id;
  c.sortOrder = order;
  c.createdAt = Instant(seconds(1'700'000'000 + secondsAfter));
  return c;
}

std::vector<std::string> ids(const std::vector<Category>& list) {
  std::vector<std::string> out;
  for (const Category& c : list) out.push_back(c.id);
  return out;
}

TEST(CompareCategories, OrdersBySortOrderThenNewestFirst) {
  // After a delete and a new category, or an import (every one at 0).
  const std::vector<Category> stored = {at("a", 2, 0), at("b", 0, 10), at("c", 2, 30),
                                        at("d", 0, 20), at("e", 1, 5)};
  EXPECT_EQ(ids(sortedCategories(stored)),
            (std::vector<std::string>{"d", "b", "e", "c", "a"}));
}

TEST(RenumberCategories, WritesOnlyTheEntriesWhoseOrderChanged) {
  const Instant when = Instant(seconds(1'800'000'000));
  const struct {
    const char* what;
    std::vector<Category> list;
    int from, to;
    std::vector<std::string> order;
    std::vector<size_t> written;
  } cases[] = {
      {"first of three to the end", {at("a", 0, 0), at("b", 1, 0), at("c", 2, 0)}, 0, 2,
       {"b", "c", "a"}, {0, 1, 2}},
      {"dropped where it was", {at("a", 0, 0), at("b", 1, 0), at("c", 2, 0)}, 1, 1,
       {"a", "b", "c"}, {}},
      {"a gap left by a delete", {at("a", 0, 0), at("c", 2, 0), at("d", 3, 0)}, 0, 0,
       {"a", "c", "d"}, {1, 2}},
      {"last two swapped", {at("a", 0, 0), at("b", 1, 0), at("c", 2, 0)}, 2, 1,
       {"a", "c", "b"}, {1, 2}},
      {"imported, all at 0", {at("x", 0, 9), at("y", 0, 8)}, 0, 0, {"x", "y"}, {1}},
      {"index out of range", {at("a", 0, 0), at("b", 1, 0)}, 0, 5, {"a", "b"}, {}},
  };
  for (const auto& c : cases) {
    const Renumbering plan = renumberCategories(movedCategory(c.list, c.from, c.to), when);
    EXPECT_EQ(ids(plan.categories), c.order) << c.what;
    EXPECT_EQ(plan.changed, c.written) << c.what;
    for (size_t j = 0; j < plan.categories.size(); ++j) {
      EXPECT_EQ(plan.categories[j].sortOrder, int64_t(j)) << c.what;
    }
    for (size_t j : plan.changed) {
      EXPECT_EQ(plan.categories[j].updatedAt, when) << c.what;
      EXPECT_FALSE(plan.categories[j].synced) << c.what;
    }
  }
}

}  // namespace
}  // namespace sorvanta
