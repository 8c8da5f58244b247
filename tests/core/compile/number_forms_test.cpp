/*
 * Tests the three printed forms of a coordinate and the twip-to-pixel conversion of rectangles,
 * circles and polygon outlines, at 15 twips to the pixel with rounding to nearest.
 */
#include <gtest/gtest.h>

#include "core/compile/number_forms.h"
#include "worked_example.h"

namespace zm {
namespace {

struct FormCase {
  std::int64_t value;
  const char* spaced;
  const char* bare;
  const char* signed_bare;
};

class NumberFormsTest : public ::testing::TestWithParam<FormCase> {};

// SpacedForm puts a leading space where a sign would go for non-negative values, BareForm drops
// the sign, and SignedBareForm keeps only a minus.
TEST_P(NumberFormsTest, PrintsEachForm) {
  const FormCase& c = GetParam();
  EXPECT_EQ(SpacedForm(c.value), c.spaced);
  EXPECT_EQ(BareForm(c.value), c.bare);
  EXPECT_EQ(SignedBareForm(c.value), c.signed_bare);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberFormsTest, ::testing::Values(
    FormCase{0, " 0", "0", "0"}, FormCase{7, " 7", "7", "7"}, FormCase{130, " 130", "130", "130"},
    FormCase{-13, "-13", "13", "-13"}, FormCase{-1, "-1", "1", "-1"},
    FormCase{70000, " 70000", "70000", "70000"}));

TEST(RegionPixels, RectangleSumsX2InTwipsAndY2TermByTerm) {
  // left 7 + width 7 = 14 twips -> 1 px, while px(7) + px(7) would be 0.
  // top 22 -> 1 and height 22 -> 1 give y2 = 2, while py(44) would be 3.
  RectanglePixels p = RectangleToPixels(test::Rect(22, 7, 22, 7, "u"));
  EXPECT_EQ(p.x1, 0);
  EXPECT_EQ(p.y1, 1);
  EXPECT_EQ(p.x2, 1);
  EXPECT_EQ(p.y2, 2);
}

TEST(RegionPixels, CircleRoundsHalfWidthInTwipsFirst) {
  // 915 twips wide: rx = 457.5 -> 458 (even), radius 458 / 15 = 30.53 -> 31.
  CirclePixels c = CircleToPixels(test::Circle(0, 0, 915, 915, "u"));
  // ytop is the centre less the radius, 31 - 31 = 0.
  EXPECT_EQ(c.r, 31);
  EXPECT_EQ(c.cx, 31);
  EXPECT_EQ(c.cy, 31);
  EXPECT_EQ(c.ytop, 0);
  // 885 wide: 442.5 -> 442, 29.47 -> 29.
  EXPECT_EQ(CircleToPixels(test::Circle(0, 0, 885, 885, "u")).r, 29);
}

TEST(RegionPixels, SumsBeyond16BitsKeepTheirTrueValue) {
  // 32760 + 32760 = 65520 twips no longer fits in 16 bits, yet x2 is 65520 / 15 = 4368. y2 adds
  // the two converted terms, 2184 each.
  RectanglePixels p = RectangleToPixels(test::Rect(32760, 32760, 32760, 32760, "u"));
  EXPECT_EQ(p.x2, 65520 / 15);
  EXPECT_EQ(p.y2, 2184 + 2184);
  // Left 32000 plus half of 32000 gives 48000 twips, or 3200 pixels.
  CirclePixels c = CircleToPixels(test::Circle(32000, 32000, 32000, 32000, "u"));
  EXPECT_EQ(c.cx, 48000 / 15);
}

TEST(RegionPixels, OutlineLeavesOutTheFinishingPoint) {
  // Vertices are x,y in twips: (300,1500) becomes (20,100) and (1200,1500) becomes (80,100), while
  // the finishing point (900,2400) is not returned.
  RegionRecord r = test::Polygon({{300, 1500}, {1200, 1500}}, {900, 2400}, "u");
  std::vector<PointPixels> pts = OutlineToPixels(r);
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0], (PointPixels{20, 100}));
  EXPECT_EQ(pts[1], (PointPixels{80, 100}));
  // A last_vertex of zero or less gives no points at all.
  r.last_vertex = 0;
  EXPECT_TRUE(OutlineToPixels(r).empty());
  r.last_vertex = -5;  // damaged record
  EXPECT_TRUE(OutlineToPixels(r).empty());
}

}  // namespace
}  // namespace zm
