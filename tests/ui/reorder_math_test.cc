// The reorder grid's geometry: cell layout, the drop index under the
// dragged copy's centre, the slide of the cards between the two indexes,
// and the auto-scroll step.
#include "ui/reorder_math.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sorvanta {
namespace {

// Six cards, three columns of 100 x 50 cells 10 apart: the grid of the
// examples below.
ReorderGridGeometry sixCardGrid() {
  const ReorderGridGeometry g = layoutReorderGrid({100, 10, 10, 2.0}, 320);
  EXPECT_EQ(g.columns, 3);
  EXPECT_DOUBLE_EQ(g.cellWidth, 100);
  EXPECT_DOUBLE_EQ(g.cellHeight, 50);
  return g;
}

std::vector<LiveCell> liveCells(const ReorderGridGeometry& g, int count) {
  std::vector<LiveCell> cells;
  for (int i = 0; i < count; ++i) cells.push_back({i, g.cellOf(i)});
  return cells;
}

TEST(ReorderGridLayoutTest, ColumnsKeepEveryCellWithinTheLargestWidth) {
  struct Case {
    double width;
    int columns;
    double cellWidth;
  };
  // The categories page: 250 wide at most, 12 apart, 2.2 wide per high.
  const Case cases[] = {
      {200, 1, 200},                    // narrower than one cell
      {250, 1, 250},                    // exactly one full cell
      {251, 2, 119.5},                  // a pixel more needs a second column
      {512, 2, 250},                    // two full cells and their gap
      {513, 3, 163},
      {1000, 4, 241},
  };
  for (const Case& c : cases) {
    const ReorderGridGeometry g = layoutReorderGrid({250, 12, 12, 2.2}, c.width);
    EXPECT_EQ(g.columns, c.columns) << c.width;
    EXPECT_DOUBLE_EQ(g.cellWidth, c.cellWidth) << c.width;
    EXPECT_DOUBLE_EQ(g.cellHeight, c.cellWidth / 2.2) << c.width;
    EXPECT_LE(g.cellWidth, 250.0) << c.width;
  }
  EXPECT_EQ(layoutReorderGrid({250, 12, 12, 2.2}, 0).columns, 1);
}

TEST(ReorderGridLayoutTest, PositionsAndContentHeight) {
  const ReorderGridGeometry g = sixCardGrid();
  EXPECT_EQ(g.positionOf(0), QPointF(0, 0));
  EXPECT_EQ(g.positionOf(2), QPointF(220, 0));
  EXPECT_EQ(g.positionOf(4), QPointF(110, 60));
  EXPECT_EQ(g.positionOf(-3), QPointF(0, 0));  // below 0 counts as 0
  EXPECT_DOUBLE_EQ(g.contentHeight(6), 110);
  EXPECT_DOUBLE_EQ(g.contentHeight(7), 170);
  EXPECT_DOUBLE_EQ(g.contentHeight(0), 0);
}

TEST(ReorderDropIndexTest, FirstCellHoldingTheCentreStrictlyInside) {
  const ReorderGridGeometry g = sixCardGrid();
  const std::vector<LiveCell> cells = liveCells(g, 6);
  struct Case {
    QPointF centre;
    std::optional<int> current;
    std::optional<int> expected;
  };
  const Case cases[] = {
      {{50, 25}, 1, 0},                 // inside card 0
      {{160, 85}, 1, 4},                // inside card 4
      {{105, 25}, 1, 1},                // over the gap between 0 and 1: unchanged
      {{50, 55}, 3, 3},                 // over the gap between rows: unchanged
      {{100, 25}, 2, 2},                // on card 0's right edge: not strictly inside
      {{110, 25}, 2, 2},                // on card 1's left edge: not strictly inside
      {{110.5, 0.5}, 2, 1},             // just inside card 1's corner
      {{-5, 25}, std::nullopt, std::nullopt},  // outside every card
      {{400, 300}, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dropIndexAt(cells, c.centre, c.current), c.expected)
        << c.centre.x() << "," << c.centre.y();
  }
}

TEST(ReorderDropIndexTest, LiveItemsAreSearchedInTheOrderTheyJoined) {
  // Two items that claim the same place (a stale one and its successor):
  // the one that joined first wins.
  const QRectF place(0, 0, 100, 50);
  const std::vector<LiveCell> cells = {{7, place}, {3, place}};
  EXPECT_EQ(dropIndexAt(cells, {50, 25}, std::nullopt), 7);
}

TEST(ReorderSlideTest, CardsBetweenTheIndexesMoveOneCellTowardTheDraggedOne) {
  const ReorderGridGeometry g = sixCardGrid();
  const auto live = [](int i) { return i >= 0 && i < 6; };
  const auto pos = [&g](int i) { return g.positionOf(i); };
  const auto shiftOf = [&](int i, std::optional<int> drag, std::optional<int> drop) {
    return slideTarget(i, drag, drop, live, pos);
  };
  // Card 1 dragged over card 4: cards 2, 3 and 4 move back one cell each.
  EXPECT_EQ(shiftOf(0, 1, 4), QPointF(0, 0));
  EXPECT_EQ(shiftOf(1, 1, 4), QPointF(0, 0));          // the dragged card itself
  EXPECT_EQ(shiftOf(2, 1, 4), QPointF(-110, 0));       // onto cell 1
  EXPECT_EQ(shiftOf(3, 1, 4), QPointF(220, -60));      // onto cell 2, the row above
  EXPECT_EQ(shiftOf(4, 1, 4), QPointF(-110, 0));       // onto cell 3
  EXPECT_EQ(shiftOf(5, 1, 4), QPointF(0, 0));
  // Card 4 dragged over card 1: cards 1, 2 and 3 move forward one cell.
  EXPECT_EQ(shiftOf(0, 4, 1), QPointF(0, 0));
  EXPECT_EQ(shiftOf(1, 4, 1), QPointF(110, 0));
  EXPECT_EQ(shiftOf(2, 4, 1), QPointF(-220, 60));
  EXPECT_EQ(shiftOf(3, 4, 1), QPointF(110, 0));
  EXPECT_EQ(shiftOf(4, 4, 1), QPointF(0, 0));
  // Nothing moves without a drag, with equal indexes, or without a drop.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(shiftOf(i, std::nullopt, std::nullopt), QPointF(0, 0));
    EXPECT_EQ(shiftOf(i, 2, 2), QPointF(0, 0));
    EXPECT_EQ(shiftOf(i, 2, std::nullopt), QPointF(0, 0));
  }
}

TEST(ReorderSlideTest, NoSlideWhenTheCardOrItsNeighbourIsNotLive) {
  const ReorderGridGeometry g = sixCardGrid();
  const auto pos = [&g](int i) { return g.positionOf(i); };
  const auto withoutTwo = [](int i) { return i >= 0 && i < 6 && i != 2; };
  EXPECT_EQ(slideTarget(3, 1, 4, withoutTwo, pos), QPointF(0, 0));  // neighbour 2 gone
  EXPECT_EQ(slideTarget(2, 1, 4, withoutTwo, pos), QPointF(0, 0));  // itself gone
  EXPECT_EQ(slideTarget(4, 1, 4, withoutTwo, pos), QPointF(-110, 0));
}

TEST(ReorderAutoScrollTest, StepsOfAtMostFivePixelsTowardTheCopyAndNeverPastTheEnds) {
  // A view from y = 100 to y = 500, cards 50 high, content scrollable 0..300.
  struct Case {
    const char* what;
    double copyTop;
    double scroll;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"inside the view", 200, 100, std::nullopt},
      {"bottom exactly at the edge", 450, 100, std::nullopt},
      {"3 px below the bottom edge", 453, 100, 103},
      {"40 px below the bottom edge", 490, 100, 105},
      {"below, 2 px before the end", 490, 298, 300},
      {"below, at the end", 490, 300, std::nullopt},
      {"below, 0.5 px before the end", 490, 299.5, std::nullopt},  // under a pixel
      {"3 px above the top edge", 97, 100, 97},
      {"40 px above the top edge", 60, 100, 95},
      {"above, at the start", 60, 0, std::nullopt},
      {"above, 2 px after the start", 60, 2, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(autoScrollTarget(100, 400, c.copyTop, 50, c.scroll, 0, 300), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace sorvanta
