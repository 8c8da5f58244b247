/*
 * Tests ComputeViewLayout, which takes a frame's width and height and a canvas's width and height.
 * It returns the canvas offset, which scroll bars show, and each bar's length, maximum and steps.
 * A canvas smaller than the frame in both directions is centred with no bars. One that reaches the
 * frame's size in a direction gets a bar there and sits at offset zero on that side. A
 * parameterised table covers the fit boundary, and separate tests cover step rounding and a larger
 * frame.
 */
#include "core/image/view_layout.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

// The frame size shared by most tests. The lengths and maxima in the table are worked out from it.
constexpr int kFrameW = 7215;
constexpr int kFrameH = 4095;

// The vertical offset is (4095 - 40 - 1500) / 2, so both axes take 40 off the frame before
// halving.
TEST(ViewLayout, SmallerImageIsCentredWithoutBars) {
  ViewLayout v = ComputeViewLayout(kFrameW, kFrameH, 3000, 1500);
  EXPECT_FALSE(v.horz.shown);
  EXPECT_FALSE(v.vert.shown);
  EXPECT_FALSE(v.corner_shown);
  EXPECT_EQ(v.canvas_left, 2088);  // (7215 - 40 - 3000) / 2 = 2087.5, half to even
  EXPECT_EQ(v.canvas_top, 1278);   // 1277.5
}

struct BarCase {
  const char* name;
  int canvas_w, canvas_h;
  bool h, v, corner;
  // Lengths and maxima are checked only for a bar that is shown.
  int h_len, h_max, v_len, v_max;
};

class ViewLayoutBars : public ::testing::TestWithParam<BarCase> {};

TEST_P(ViewLayoutBars, FitAndRanges) {
  const BarCase& c = GetParam();
  ViewLayout v = ComputeViewLayout(kFrameW, kFrameH, c.canvas_w, c.canvas_h);
  EXPECT_EQ(v.horz.shown, c.h);
  EXPECT_EQ(v.vert.shown, c.v);
  EXPECT_EQ(v.corner_shown, c.corner);
  if (c.h) {
    EXPECT_EQ(v.canvas_left, 0);
    EXPECT_EQ(v.horz.length, c.h_len);
    EXPECT_EQ(v.horz.maximum, c.h_max);
  }
  if (c.v) {
    EXPECT_EQ(v.canvas_top, 0);
    EXPECT_EQ(v.vert.length, c.v_len);
    EXPECT_EQ(v.vert.maximum, c.v_max);
  }
}

// OneLess shows that fitting is judged against the full frame: 7200 is less than 7215 and gives no
// bar, though it is wider than 7215 - 40. In ExactWidth the bar's length is 7215 - 40 = 7175 and
// its maximum is 7215 - 7215 + 55 = 55. With both bars in Both, the length drops to 7215 - 280 =
// 6935, and the maxima add 240 and 255.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewLayoutBars,
    ::testing::Values(
        // Exactly as wide as the frame: the fit test is strictly less-than.
        BarCase{"ExactWidth", 7215, 1500, true, false, false, 7175, 55, 0, 0},
        BarCase{"ExactHeight", 1500, 4095, false, true, false, 0, 0, 4055, 55},
        BarCase{"OneLess", 7200, 4080, false, false, false, 0, 0, 0, 0},
        BarCase{"Both", 30000, 30000, true, true, true, 6935, 30000 - 7215 + 240 + 55, 3815,
                30000 - 4095 + 255 + 55},
        BarCase{"WideOnly", 9000, 3000, true, false, false, 7175, 9000 - 7215 + 55, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The steps are a fifth and a tenth of the scroll range, rounded half to even. The tenth of 55
// rounds up to 6, and the tenth of 65 rounds down to 6.
TEST(ViewLayout, StepsAreFifthAndTenthHalfEven) {
  // Range 55: 55/5 = 11, 55/10 = 5.5 -> 6.
  ViewLayout v = ComputeViewLayout(kFrameW, kFrameH, 7215, 100);
  ASSERT_TRUE(v.horz.shown);
  EXPECT_EQ(v.horz.maximum, 55);
  EXPECT_EQ(v.horz.large_step, 11);
  EXPECT_EQ(v.horz.small_step, 6);
  // Range 65: 13 and 6.5 -> 6.
  v = ComputeViewLayout(kFrameW, kFrameH, 7225, 100);
  EXPECT_EQ(v.horz.large_step, 13);
  EXPECT_EQ(v.horz.small_step, 6);
}

// The frame size is an argument, not a constant. A canvas that needed a bar in a 7215-wide frame
// is centred in a 20000-wide one. With both bars shown, each length is still the frame less 280.
TEST(ViewLayout, LargerFrameKeepsTheSameRules) {
  // A maximised window: the frame grows and a formerly scrolled image fits.
  ViewLayout v = ComputeViewLayout(20000, 12000, 9000, 3000);
  EXPECT_FALSE(v.horz.shown);
  EXPECT_EQ(v.canvas_left, (20000 - 40 - 9000) / 2);
  v = ComputeViewLayout(20000, 12000, 25000, 15000);
  EXPECT_EQ(v.horz.length, 20000 - 280);
  EXPECT_EQ(v.vert.length, 12000 - 280);
}

}  // namespace
}  // namespace zm
