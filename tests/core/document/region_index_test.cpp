/*
 * Checks that RegionIndex returns, in ascending order, the numbers of the non-empty regions whose
 * boxes meet a query box. It also checks that Holding on a point gives the same result as Meeting
 * on a one-point box. Boxes are numbered from 1 and slot 0 of the input stays unused. Corners are
 * inclusive, and a box with x2 below x1 or y2 below y1 is empty. Fixed cases and random rounds are
 * compared with a walk over all boxes.
 */
#include "core/document/region_index.h"

#include <gtest/gtest.h>

#include <random>

namespace zm {
namespace {

// Starts at 1 to skip the unused slot 0; empty boxes and an empty query never meet anything.
std::vector<int> BruteMeeting(const std::vector<IndexBox>& boxes, const IndexBox& q) {
  std::vector<int> out;
  if (q.empty()) return out;
  for (std::size_t i = 1; i < boxes.size(); ++i)
    if (!boxes[i].empty() && boxes[i].Meets(q)) out.push_back(static_cast<int>(i));
  return out;
}

struct IndexCase {
  const char* name;
  IndexBox query;
  std::vector<int> expected;
};

// Regions 1..5 over a 100 x 100 picture; 3 is empty, 5 covers everything.
const std::vector<IndexBox> kBoxes = {
    {}, {0, 0, 9, 9}, {10, 0, 19, 9}, {5, 5, 4, 4}, {50, 50, 99, 99}, {0, 0, 99, 99},
};

class RegionIndexCases : public ::testing::TestWithParam<IndexCase> {};

TEST_P(RegionIndexCases, FindsTheBoxesThatMeet) {
  const RegionIndex index(kBoxes);
  EXPECT_EQ(index.Meeting(GetParam().query), GetParam().expected);
}

// {9,0,10,0} touches column 9 of box 1 and column 10 of box 2, which shows that the corners are
// inclusive. {-50,60,55,60} reaches x 50 to 55 of box 4.
const IndexCase kCases[] = {
    {"SharedBorderColumnMeetsBoth", {9, 0, 10, 0}, {1, 2, 5}},
    {"PointOnCornerMeets", {9, 9, 9, 9}, {1, 5}},
    {"EmptyBoxIsNeverFound", {4, 4, 5, 5}, {1, 5}},
    {"FrontToBackOrder", {0, 0, 99, 99}, {1, 2, 4, 5}},
    {"OutsideEverything", {200, 200, 300, 300}, {}},
    {"ReachingInFromOutside", {-50, 60, 55, 60}, {4, 5}},
    {"EmptyQueryFindsNothing", {10, 10, 9, 9}, {}},
};
INSTANTIATE_TEST_SUITE_P(RegionIndex, RegionIndexCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionIndex, HoldingIsMeetingAPoint) {
  const RegionIndex index(kBoxes);
  EXPECT_EQ(index.Holding(60, 60), (std::vector<int>{4, 5}));
  // Box 5 ends at 99, so x 100 lies outside every box.
  EXPECT_EQ(index.Holding(100, 0), (std::vector<int>{}));
}

TEST(RegionIndex, NoRegionsFindsNothing) {
  // A list holding only slot 0 has no regions.
  EXPECT_EQ(RegionIndex(std::vector<IndexBox>(1)).Meeting({0, 0, 10, 10}), (std::vector<int>{}));
  EXPECT_EQ(RegionIndex().Holding(0, 0), (std::vector<int>{}));
}

// Random boxes of every size (specks to wider than the extent, some empty,
// negative corners) against a walk over them all.
TEST(RegionIndex, RandomQueriesMatchBruteForce) {
  std::mt19937 rng(26);
  for (int round = 0; round < 60; ++round) {
    const int n = std::uniform_int_distribution<int>(0, 400)(rng);
    // Every third round uses sides of 1 to 8, crowding many boxes together; the other rounds
    // spread up to 40000.
    const std::int64_t side = std::uniform_int_distribution<std::int64_t>(1, round % 3 == 0 ? 8 : 40000)(rng);
    auto box = [&] {
      std::uniform_int_distribution<std::int64_t> at(-side / 4, side);
      const std::int64_t x = at(rng), y = at(rng);
      const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
      // Sixty percent of boxes reach at most side/50+1, thirty percent side/3+1 and ten percent
      // twice the side. A span of -1 on either axis makes an empty box.
      const std::int64_t reach = kind < 6 ? side / 50 + 1 : kind < 9 ? side / 3 + 1 : 2 * side;
      std::uniform_int_distribution<std::int64_t> span(-1, reach);
      return IndexBox{x, y, x + span(rng), y + span(rng)};
    };
    std::vector<IndexBox> boxes(1);
    for (int i = 0; i < n; ++i) boxes.push_back(box());
    const RegionIndex index(boxes);
    for (int k = 0; k < 200; ++k) {
      const IndexBox q = box();
      ASSERT_EQ(index.Meeting(q), BruteMeeting(boxes, q)) << "round " << round << " query " << k;
      // Also checks Holding at the query's first corner.
      ASSERT_EQ(index.Holding(q.x1, q.y1), BruteMeeting(boxes, {q.x1, q.y1, q.x1, q.y1}));
    }
  }
}

}  // namespace
}  // namespace zm
