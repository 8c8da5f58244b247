#include <gtest/gtest.h>

#include "core/canvas/hit_shape.h"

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

}  // namespace
}  // namespace zm
