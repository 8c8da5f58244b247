#include <gtest/gtest.h>

#include "core/canvas/hit_shape.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace zm {
namespace {

struct PointCase {
  std::int64_t x, y;
  bool inside;
};

TEST(HitShape, RectangleIncludesLeftTopAndExcludesRightBottom) {
  HitShape r = HitShape::Rectangle(100, 200, 400, 500);
  for (auto c : {PointCase{100, 200, true}, PointCase{399, 499, true}, PointCase{400, 300, false},
                 PointCase{300, 500, false}, PointCase{99, 300, false}, PointCase{300, 199, false}})
    EXPECT_EQ(r.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
  EXPECT_FALSE(HitShape::Rectangle(10, 10, 10, 50).Contains(10, 20));  // no width, no area
}

TEST(HitShape, FlatBoxIsAnEllipseNotACircle) {
  // 240 x 80 box centred on (1000, 1000).
  HitShape e = HitShape::Ellipse(880, 960, 1120, 1040);
  EXPECT_TRUE(e.Contains(900, 1000));   // 100 left of the centre
  EXPECT_FALSE(e.Contains(1000, 955));  // above the box
  EXPECT_FALSE(e.Contains(885, 965));   // box corner, outside the ellipse
  EXPECT_TRUE(e.Contains(880, 1000));   // leftmost twip on the centre line
  EXPECT_FALSE(e.Contains(1120, 1000));
}

TEST(HitShape, PolygonUsesNonzeroWinding) {
  // A pentagram drawn in one stroke: the centre is wound twice and counts as inside.
  VertexPoint star[] = {{500, 0}, {800, 1000}, {0, 350}, {1000, 350}, {200, 1000}};
  HitShape s = HitShape::Polygon(star, 5);
  EXPECT_TRUE(s.Contains(500, 500));
  EXPECT_TRUE(s.Contains(500, 100));
  EXPECT_FALSE(s.Contains(50, 900));
  EXPECT_FALSE(s.Contains(5000, 500));
  VertexPoint line[] = {{0, 0}, {1000, 1000}};
  HitShape two = HitShape::Polygon(line, 2);
  for (int v = 0; v < 1000; v += 37) EXPECT_FALSE(two.Contains(v, v));
}

TEST(HitShape, LargeAndNegativeCoordinatesDoNotOverflow) {
  VertexPoint big[] = {{-(1 << 28), -(1 << 28)}, {1 << 28, -(1 << 28)}, {1 << 28, 1 << 28}, {-(1 << 28), 1 << 28}};
  HitShape p = HitShape::Polygon(big, 4);
  EXPECT_TRUE(p.Contains(0, 0));
  EXPECT_TRUE(p.Contains(-5, -5));
  HitShape e = HitShape::Ellipse(-32768, -32768, 65534, 65534);
  EXPECT_TRUE(e.Contains(16383, 16383));
}


// The plain nonzero winding test over every side, which the banded index
// of HitShape must answer the same as.
bool PlainWinding(const std::vector<VertexPoint>& pts, std::int64_t x, std::int64_t y) {
  const std::int64_t px = 2 * x + 1, py = 2 * y + 1;
  int winding = 0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    const VertexPoint& a = pts[i];
    const VertexPoint& b = pts[(i + 1) % n];
    const std::int64_t ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
    const std::int64_t bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
    const __int128 side = static_cast<__int128>(bx - ax) * (py - ay) - static_cast<__int128>(px - ax) * (by - ay);
    if (ay <= py) {
      if (by > py && side > 0) ++winding;
    } else if (by <= py && side < 0) {
      --winding;
    }
  }
  return winding != 0;
}

struct RandomCase {
  const char* name;
  int max_vertices;
  std::int32_t span;  // coordinates in [-span / 4, span)
  bool zigzag;        // long sides from the top to the bottom row, as in a sawtooth
};

class HitShapeRandom : public ::testing::TestWithParam<RandomCase> {};

// Random polygons, self-crossing ones included, with many shared rows and
// columns (small spans) or wide coordinates; points on and near vertices too.
TEST_P(HitShapeRandom, AgreesWithThePlainWindingTest) {
  const RandomCase& c = GetParam();
  std::mt19937 rng(20261214);
  auto coord = [&](std::int32_t span) { return std::uniform_int_distribution<std::int32_t>(-span / 4, span - 1)(rng); };
  for (int round = 0; round < 300; ++round) {
    const int n = std::uniform_int_distribution<int>(1, c.max_vertices)(rng);
    std::vector<VertexPoint> pts(n);
    for (int k = 0; k < n; ++k) {
      pts[k].x = coord(c.span);
      pts[k].y = c.zigzag ? (k % 2 ? c.span - 1 - coord(4) : coord(4)) : coord(c.span);
    }
    if (c.zigzag) std::sort(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.x < b.x; });
    const HitShape shape = HitShape::Polygon(pts.data(), n);
    for (int q = 0; q < 200; ++q) {
      std::int64_t x, y;
      if (q % 4 == 0) {  // at or beside a vertex
        const VertexPoint& v = pts[std::uniform_int_distribution<int>(0, n - 1)(rng)];
        x = v.x + std::uniform_int_distribution<int>(-1, 1)(rng);
        y = v.y + std::uniform_int_distribution<int>(-1, 1)(rng);
      } else {
        x = coord(c.span + c.span / 4) - c.span / 8;
        y = coord(c.span + c.span / 4) - c.span / 8;
      }
      ASSERT_EQ(shape.Contains(x, y), PlainWinding(pts, x, y))
          << "round " << round << ", " << n << " vertices, point " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HitShapeRandom,
                         ::testing::Values(RandomCase{"FewRowsSmallGrid", 12, 8, false},
                                           RandomCase{"ManyVerticesSmallGrid", 100, 40, false},
                                           RandomCase{"ManyVerticesWide", 100, 1 << 28, false},
                                           RandomCase{"Sawtooth", 100, 2000, true}),
                         [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zm
