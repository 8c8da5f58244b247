// A dialog about a region opens beside it on the screen: right, left,
// below, above, the first side with room; centred over its owner when no
// side has room.
#include "core/links/dialog_placement.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

struct Case {
  const char* name;
  ScreenRect region;
  ScreenRect expected;
};

// A 1280 x 800 screen, an owner window at (100, 100) 800 x 600, a 300 x 100 dialog.
constexpr ScreenRect kScreen{0, 0, 1280, 800};
constexpr ScreenRect kOwner{100, 100, 800, 600};

class PlaceBesideTest : public ::testing::TestWithParam<Case> {};

TEST_P(PlaceBesideTest, LeavesTheRegionInSight) {
  const Case& c = GetParam();
  EXPECT_EQ(PlaceBeside(c.region, 300, 100, kScreen, kOwner), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, PlaceBesideTest,
    ::testing::Values(
        Case{"RightLevelWithItsMiddle", {400, 300, 100, 60}, {508, 280, 300, 100}},
        Case{"RightKeptOnTheScreen", {400, 0, 100, 20}, {508, 0, 300, 100}},
        Case{"LeftAtTheScreensRightEdge", {1000, 300, 100, 60}, {692, 280, 300, 100}},
        Case{"BelowAWideRegion", {0, 200, 1280, 100}, {490, 308, 300, 100}},
        Case{"AboveAWideRegionAtTheBottom", {0, 650, 1280, 100}, {490, 542, 300, 100}},
        Case{"CentredWhenNoSideHasRoom", {0, 0, 1280, 800}, {350, 350, 300, 100}},
        Case{"CentredWithoutARegion", {400, 300, 0, 0}, {350, 350, 300, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
