/*
 * Tests the twip and pixel conversions, which round halves to the nearest even integer, and the
 * clamping of doubles into the 16-bit twip range.
 */
#include <gtest/gtest.h>

#include "core/frame/units.h"

namespace zm {
namespace {

struct PixelCase {
  std::int64_t twips;
  int tpp;
  std::int64_t pixels;
};

class TwipsToPixelsTest : public ::testing::TestWithParam<PixelCase> {};

TEST_P(TwipsToPixelsTest, RoundsHalfToEven) {
  const auto& c = GetParam();
  EXPECT_EQ(TwipsToPixels(c.twips, 0, c.tpp), c.pixels);
  EXPECT_EQ(TwipsToPixels(c.twips, 1, c.tpp), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Cases, TwipsToPixelsTest, ::testing::Values(
    PixelCase{150, 15, 10}, PixelCase{-15, 15, -1}, PixelCase{22, 15, 1}, PixelCase{23, 15, 2},
    PixelCase{0, 15, 0}, PixelCase{-22, 15, -1}, PixelCase{-23, 15, -2},
    // At 12 twips per pixel halves arise: 7.5 -> 8, 6.5 -> 6, -6.5 -> -6, -7.5 -> -8.
    PixelCase{90, 12, 8}, PixelCase{78, 12, 6}, PixelCase{-78, 12, -6}, PixelCase{-90, 12, -8},
    PixelCase{32767, 15, 2184}, PixelCase{-32768, 15, -2185}));

TEST(Units, NearHalfEvenAndTwips16) {
  EXPECT_EQ(NearHalfEven(2.5), 2);
  EXPECT_EQ(NearHalfEven(3.5), 4);
  EXPECT_EQ(NearHalfEven(-2.5), -2);
  EXPECT_EQ(NearHalfEven(-3.5), -4);
  EXPECT_EQ(NearHalfEven(1.4999), 1);
  // Out-of-range values are clamped to the 16-bit limits, not turned into 0.
  EXPECT_EQ(RoundToTwips16(40000.0), 32767);
  EXPECT_EQ(RoundToTwips16(-40000.0), -32768);
  // 2184 pixels at 15 twips each give 32760.
  EXPECT_EQ(PixelsToTwips(2184), 32760);
}

}  // namespace
}  // namespace zm
