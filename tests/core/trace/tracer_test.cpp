// The tracer on synthetic pictures: the pixels it traces against the pixels
// a browser hits on the compiled polygon, corner counts, the colour
// tolerance's edges, the corner cap and Trace All's order.
#include "core/trace/tracer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "core/check/pixel_shape.h"
#include "core/trace/pixel_contour.h"
#include "core/trace/traced_regions.h"

namespace zm::trace {
namespace {

// A 240-pixel square picture, with white paper and an opaque blue-ish ink.
constexpr int kSide = 240;
constexpr Rgba kPaper{255, 255, 255, 255};
constexpr Rgba kInk{20, 40, 160, 255};

using Inside = std::function<bool(double, double)>;

// RGBA bytes in rows, four per pixel: pixel (2, 1) starts at byte (240 + 2) * 4 = 968.
struct Picture {
  int width = kSide, height = kSide;
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(std::size_t(kSide) * kSide * 4);
  RgbaPicture view() const { return {width, height, bytes.data()}; }
  void Set(int x, int y, Rgba c) {
    std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
};

// Ink where `inside` holds at the pixel's centre, or blended by the share
// of 4x4 samples inside (anti-aliasing); then `noise` of the pixels (never
// `keep`) take a random colour.
Picture Draw(const Inside& inside, bool smooth, double noise, int keep_x, int keep_y) {
  Picture pic;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // cover runs from 0 for paper to 1 for full ink; in smooth mode each of the 16 sub-samples
      // adds 1/16.
      double cover = 0;
      if (!smooth) {
        cover = inside(x + 0.5, y + 0.5) ? 1 : 0;
      } else {
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) cover += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1.0 / 16 : 0;
      }
      // A linear blend, rounded: red at cover 0.5 is 255 * 0.5 + 20 * 0.5 = 137.5, which rounds to
      // 138.
      auto mix = [&](std::uint8_t a, std::uint8_t b) { return std::uint8_t(std::lround(a * (1 - cover) + b * cover)); };
      pic.Set(x, y, {mix(kPaper.r, kInk.r), mix(kPaper.g, kInk.g), mix(kPaper.b, kInk.b), 255});
    }
  }
  // The fixed seed makes the noise the same on every run.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> chance(0, 1);
  std::uniform_int_distribution<int> channel(0, 255);
  // The kept pixel is the seed the test traces from, so noise never moves the start off the shape.
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x)
      if (chance(random) < noise && !(x == keep_x && y == keep_y))
        pic.Set(x, y, {std::uint8_t(channel(random)), std::uint8_t(channel(random)), std::uint8_t(channel(random)), 255});
  return pic;
}

// Intersection over union of the traced pixels (holes filled) and the
// pixels a browser hits on the shape's compiled polygon.
double HitOverlap(const TracedShape& shape, int width, int height) {
  // Bit 1 marks a traced pixel and bit 2 a pixel the browser hits.
  std::vector<std::uint8_t> bits(std::size_t(width) * height, 0);
  for (const OutlineSpan& s : EnclosedSpans(shape.edge_outline))
    for (int x = s.x1; x <= s.x2; ++x) bits[std::size_t(s.y) * width + x] |= 1;
  const std::optional<RegionRecord> region = TracedRegion(shape);
  // A shape that gives no region scores 0.
  if (!region) return 0;
  PixelShape hits(*region);
  std::vector<PixelSpan> row;
  std::int64_t outside = 0;
  for (int y = 0; y < height; ++y) {
    row.clear();
    hits.Row(y, row);
    for (const PixelSpan& s : row)
      for (std::int64_t x = s.a; x <= s.b; ++x) {
        // Hits beyond the picture cannot be traced pixels, so they are counted in the union and
        // lower the score.
        if (x < 0 || x >= width) {
          ++outside;
          continue;
        }
        bits[std::size_t(y) * width + std::size_t(x)] |= 2;
      }
  }
  // both counts the pixels in both sets. any counts the union: with 100 traced, 100 hit and 90
  // shared, the score is 90 / 110.
  std::int64_t both = 0, any = outside;
  for (std::uint8_t b : bits) both += b == 3, any += b != 0;
  return any ? double(both) / double(any) : 0;
}

// Rect covers pixels 40 to 199 across and 60 to 179 down, 160 x 120. Ell is a bar at x 40 to 99, y
// 30 to 209, with a foot at x 40 to 199, y 150 to 209: six corners. Holed is a 160 x 160 square
// with a 60 x 60 hole.
bool Rect(double x, double y) { return x >= 40 && x < 200 && y >= 60 && y < 180; }
bool Disc(double x, double y) { return std::hypot(x - 120, y - 120) <= 80; }
bool Ell(double x, double y) { return x >= 40 && ((x < 100 && y >= 30 && y < 210) || (x < 200 && y >= 150 && y < 210)); }
bool Holed(double x, double y) {
  return x >= 40 && x < 200 && y >= 40 && y < 200 && !(x >= 90 && x < 150 && y >= 90 && y < 150);
}
// Five points of radius 100 around (120, 120), notches at radius 40: the
// ten corners filled even-odd.
bool Star(double x, double y) {
  double px[10], py[10];
  for (int i = 0; i < 10; ++i) {
    const double r = i % 2 ? 40 : 100, a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    px[i] = 120 + r * std::cos(a), py[i] = 120 + r * std::sin(a);
  }
  bool in = false;
  // An even-odd crossing test: each polygon edge crossing the row to the right of x flips in.
  for (int i = 0, j = 9; i < 10; j = i++)
    if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
  return in;
}

// The seed must lie inside the shape. min_corners and max_corners bound the traced corner count;
// the noisy cases allow more.
struct ShapeCase {
  const char* name;
  bool (*inside)(double, double);
  int seed_x, seed_y;
  bool smooth;
  double noise;
  std::size_t min_corners, max_corners;
};

std::ostream& operator<<(std::ostream& os, const ShapeCase& c) { return os << c.name; }

class TraceShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(TraceShapes, PolygonHitsTheTracedPixels) {
  const ShapeCase& c = GetParam();
  const Picture pic = Draw(c.inside, c.smooth, c.noise, c.seed_x, c.seed_y);
  const std::optional<TracedShape> shape = TraceAt(pic.view(), c.seed_x, c.seed_y);
  ASSERT_TRUE(shape);
  EXPECT_GE(shape->corners.size(), c.min_corners);
  EXPECT_LE(shape->corners.size(), c.max_corners);
  EXPECT_GE(HitOverlap(*shape, pic.width, pic.height), 0.98);
  // The default tolerance, unless the region's 100 corners forced more.
  EXPECT_GE(shape->simplify_tolerance, 1.0);
  // A raised tolerance is only expected when the trace came close to the 100-corner region cap.
  if (shape->simplify_tolerance > 1.0) {
    EXPECT_GE(shape->corners.size(), 95u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TraceShapes,
    testing::Values(ShapeCase{"Rectangle", Rect, 120, 120, false, 0, 4, 4},
                    ShapeCase{"RectangleSmooth", Rect, 120, 120, true, 0, 4, 4},
                    ShapeCase{"RectangleNoisy", Rect, 120, 120, false, 0.05, 4, 30},
                    ShapeCase{"Circle", Disc, 120, 120, false, 0, 12, 60},
                    ShapeCase{"CircleSmooth", Disc, 120, 120, true, 0, 12, 60},
                    ShapeCase{"CircleNoisy", Disc, 120, 120, false, 0.05, 12, 100},
                    ShapeCase{"LShape", Ell, 60, 180, false, 0, 6, 6},
                    ShapeCase{"LShapeSmooth", Ell, 60, 180, true, 0, 6, 6},
                    ShapeCase{"LShapeNoisy", Ell, 60, 180, false, 0.05, 6, 45},
                    ShapeCase{"Holed", Holed, 50, 50, false, 0, 4, 4},
                    ShapeCase{"HoledSmooth", Holed, 50, 50, true, 0, 4, 4},
                    ShapeCase{"HoledNoisy", Holed, 50, 50, false, 0.05, 4, 35},
                    ShapeCase{"Star", Star, 120, 120, false, 0, 10, 50},
                    ShapeCase{"StarSmooth", Star, 120, 120, true, 0, 10, 50},
                    ShapeCase{"StarNoisy", Star, 120, 120, false, 0.05, 10, 100}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// (60, 180) lies inside all three shapes: in Rect, in Ell's foot and in Holed's ring below the
// hole. The corners are the outermost pixels themselves, so the right edge is 199 and not 200.
TEST(TraceExact, RectangleAndLHitExactlyTheirPixels) {
  for (auto inside : {Rect, Ell, Holed}) {
    const Picture pic = Draw(inside, false, 0, -1, -1);
    const std::optional<TracedShape> shape = TraceAt(pic.view(), 60, 180);
    ASSERT_TRUE(shape);
    EXPECT_EQ(HitOverlap(*shape, pic.width, pic.height), 1.0);
  }
  const Picture pic = Draw(Rect, false, 0, -1, -1);
  const TracedShape shape = *TraceAt(pic.view(), 120, 120);
  EXPECT_EQ(shape.corners, (std::vector<TracePoint>{{40, 60}, {199, 60}, {199, 179}, {40, 179}}));
  EXPECT_EQ(shape.pixels, 160 * 120);
}

// The 60 x 60 hole is counted too: 160 * 160 = 25600 pixels instead of 22000.
TEST(TraceExact, HolesAreFilled) {
  const Picture pic = Draw(Holed, false, 0, -1, -1);
  EXPECT_EQ(TraceAt(pic.view(), 50, 50)->pixels, 160 * 160);
}

struct ToleranceCase {
  const char* name;
  Rgba neighbour;
  int tolerance;
  bool joined;
};

class TraceTolerance : public testing::TestWithParam<ToleranceCase> {};

// Ink on the left half, the neighbour colour on the right half.
TEST_P(TraceTolerance, NeighbourJoinsWithinTolerance) {
  const ToleranceCase& c = GetParam();
  Picture pic;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) pic.Set(x, y, x < kSide / 2 ? Rgba{100, 100, 100, 255} : c.neighbour);
  TraceOptions options;
  options.colour_tolerance = c.tolerance;
  const TracedShape shape = *TraceAt(pic.view(), 10, 10, options);
  EXPECT_EQ(shape.pixels, std::int64_t(kSide) * (c.joined ? kSide : kSide / 2));
}

// A difference of 32 joins and 33 does not, and 32 on all three channels still joins, so each
// channel is held to the tolerance on its own. Alpha 0 never joins, even at tolerance 200.
INSTANTIATE_TEST_SUITE_P(
    Edges, TraceTolerance,
    testing::Values(ToleranceCase{"RedAtDefault", {132, 100, 100, 255}, 32, true},
                    ToleranceCase{"RedPastDefault", {133, 100, 100, 255}, 32, false},
                    ToleranceCase{"BlueDarkerAtDefault", {100, 100, 68, 255}, 32, true},
                    ToleranceCase{"AllChannelsAtDefault", {132, 68, 132, 255}, 32, true},
                    ToleranceCase{"ZeroToleranceExact", {100, 100, 100, 255}, 0, true},
                    ToleranceCase{"ZeroToleranceOneOff", {100, 101, 100, 255}, 0, false},
                    ToleranceCase{"TransparentNeverJoins", {100, 100, 100, 0}, 200, false}),
    [](const testing::TestParamInfo<ToleranceCase>& info) { return std::string(info.param.name); });

// Each cap lies below the corners the disc needs, so the tolerance must rise. Cap 3 is checked for
// its count only; caps 8 and 20 must still overlap by at least 85% and 98%.
TEST(TraceCap, ToleranceRisesUntilTheCornersFit) {
  const Picture pic = Draw(Disc, false, 0, -1, -1);
  for (int cap : {3, 8, 20}) {
    TraceOptions options;
    options.max_corners = cap;
    const TracedShape shape = *TraceAt(pic.view(), 120, 120, options);
    EXPECT_LE(shape.corners.size(), std::size_t(cap));
    EXPECT_GT(shape.simplify_tolerance, 1.0);
    if (cap >= 8) {
      EXPECT_GE(HitOverlap(shape, pic.width, pic.height), cap >= 20 ? 0.98 : 0.85);
    }
  }
}

// With every pixel noise, the trace still stays within the 100-corner region cap.
TEST(TraceCap, NoiseTracesUnderTheRegionCap) {
  const Picture pic = Draw(Rect, false, 1.0, -1, -1);
  TraceOptions options;
  options.colour_tolerance = 128;
  const TracedShape shape = *TraceAt(pic.view(), 120, 120, options);
  EXPECT_LE(shape.corners.size(), 100u);
}

// Seeds left of the picture or one row below it give nothing. (5, 5) lies on paper outside Rect,
// so the lone ink pixel traces as one pixel with a single corner, and TracedRegion makes no region
// from it.
TEST(TraceEdges, OffThePictureAndTinyAreas) {
  Picture pic = Draw(Rect, false, 0, -1, -1);
  EXPECT_FALSE(TraceAt(pic.view(), -1, 0));
  EXPECT_FALSE(TraceAt(pic.view(), 0, kSide));
  pic.Set(5, 5, kInk);
  const TracedShape dot = *TraceAt(pic.view(), 5, 5);
  EXPECT_EQ(dot.pixels, 1);
  EXPECT_EQ(dot.corners, (std::vector<TracePoint>{{5, 5}}));
  EXPECT_FALSE(TracedRegion(dot));
}

// Shapes come out ordered by top row, then by left x, and those smaller than the minimum of 10
// pixels are dropped.
TEST(TraceAllAreas, ReadingOrderAndMinimumSize) {
  Picture pic = Draw([](double, double) { return false; }, false, 0, -1, -1);
  auto box = [&](int x1, int y1, int x2, int y2) {
    for (int y = y1; y < y2; ++y)
      for (int x = x1; x < x2; ++x) pic.Set(x, y, kInk);
  };
  box(150, 30, 200, 60);   // second: same top row, further right
  box(20, 30, 60, 100);    // first
  box(10, 120, 40, 150);   // fourth
  box(100, 110, 130, 200); // third: its top is higher than the fourth's
  // A 2 x 2 box of 4 pixels: it meets the first box, which ends at (59, 99), only diagonally at
  // (60, 100), so the two are not merged.
  box(60, 100, 62, 102);   // touches the first only at a corner, and is too small
  box(200, 200, 230, 230); // fifth
  const std::vector<TracedShape> shapes = TraceAll(pic.view(), kInk, 10);
  std::vector<TracePoint> order;
  for (const TracedShape& s : shapes) order.push_back(s.top_left);
  EXPECT_EQ(order, (std::vector<TracePoint>{{20, 30}, {150, 30}, {100, 110}, {10, 120}, {200, 200}}));
  // With no minimum all six boxes count. The largest box has 40 * 70 = 2800 pixels, so a minimum
  // of 2801 leaves none.
  EXPECT_EQ(TraceAll(pic.view(), kInk, 0).size(), 6u);
  EXPECT_EQ(TraceAll(pic.view(), kInk, 40 * 70 + 1).size(), 0u);
}

// Pure noise at tolerance 100 may give many shapes, and each must stay within 100 corners.
TEST(TraceAllAreas, PureNoiseGivesSmallCappedShapes) {
  const Picture pic = Draw([](double, double) { return false; }, false, 1.0, -1, -1);
  TraceOptions options;
  options.colour_tolerance = 100;
  for (const TracedShape& s : TraceAll(pic.view(), kInk, 0, options)) EXPECT_LE(s.corners.size(), 100u);
}

}  // namespace
}  // namespace zm::trace
