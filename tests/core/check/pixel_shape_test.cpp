// The compiled pixel geometry: row spans against a point-by-point reference
// (closed shapes on the integer grid, polygons even-odd), and the coverage
// sweep's findings on small layouts.
#include "core/check/pixel_shape.h"

#include <gtest/gtest.h>

#include <random>

#include "core/check/coverage.h"
#include "core/compile/html5_writer.h"
#include "core/compile/worked_example.h"

namespace zm {
namespace {

using test::Circle;
using test::Polygon;
using test::Rect;

using Point = PixelShape::Point;

// The reference, point by point: a point is in when an odd number of sides
// cross the row strictly left of it (each side holding its upper end and
// not its lower one), or when an odd number of sides pass through it (each
// from its start, without its end).
bool InPolygon(const std::vector<Point>& p, std::int64_t x, std::int64_t y) {
  bool odd = false;
  int on = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point s = p[i], e = p[(i + 1) % p.size()];
    if (s == e) continue;
    if (s.y == e.y) {
      if (y == s.y && std::min(s.x, e.x) <= x && x <= std::max(s.x, e.x) && x != e.x) ++on;
      continue;
    }
    if (x == s.x && y == s.y) {
      ++on;
      continue;
    }
    if (y < std::min(s.y, e.y) || y >= std::max(s.y, e.y)) continue;
    const std::int64_t num = (y - s.y) * (e.x - s.x), den = e.y - s.y, rel = (x - s.x) * den;
    if (num == rel) {
      if (!(x == e.x && y == e.y)) ++on;
    } else if (den > 0 ? num < rel : num > rel) {
      odd = !odd;
    }
  }
  return odd || on % 2 == 1;
}

std::vector<std::vector<bool>> Raster(PixelShape& shape, std::int64_t x0, std::int64_t y0, int w, int h) {
  std::vector<std::vector<bool>> grid(h, std::vector<bool>(w, false));
  std::vector<PixelSpan> spans;
  for (int y = 0; y < h; ++y) {
    spans.clear();
    shape.Row(y0 + y, spans);
    for (std::size_t k = 0; k < spans.size(); ++k) {
      if (k > 0) {
        EXPECT_GT(spans[k].a, spans[k - 1].b + 1) << "spans sorted, disjoint, not touching";
      }
      for (std::int64_t x = std::max(spans[k].a, x0); x <= std::min(spans[k].b, x0 + w - 1); ++x) grid[y][x - x0] = true;
    }
  }
  return grid;
}

TEST(PixelShape, RectangleBordersAreInside) {
  PixelShape s(Rect(300, 150, 750, 1500, "a"));  // 10,20 .. 110,70
  EXPECT_EQ(s.box().x1, 10);
  EXPECT_EQ(s.box().x2, 110);
  std::vector<PixelSpan> spans;
  s.Row(19, spans);
  EXPECT_TRUE(spans.empty());
  s.Row(70, spans);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].a, 10);
  EXPECT_EQ(spans[0].b, 110);
}

TEST(PixelShape, CircleHoldsEveryPointWithinItsRadius) {
  PixelShape s(Circle(1500, 1500, 900, 900, "a"));  // 130,130 r 30
  auto grid = Raster(s, 90, 90, 81, 81);
  for (int y = 0; y < 81; ++y)
    for (int x = 0; x < 81; ++x) {
      const int dx = x + 90 - 130, dy = y + 90 - 130;
      EXPECT_EQ(grid[y][x], dx * dx + dy * dy <= 900) << x + 90 << "," << y + 90;
    }
}

TEST(PixelShape, EmptyShapes) {
  const std::pair<RegionRecord, const char*> cases[] = {
      {Rect(0, 0, 150, 7, "a"), "zero width"},
      {Rect(0, 0, 7, 150, "a"), "zero height"},
      {Rect(0, 0, 0, 0, "a"), "zero width and height"},
      {Circle(0, 0, 14, 14, "a"), "zero radius"},
      {Circle(300, 300, -600, -600, "a"), "negative radius"},
      {Polygon({{0, 0}, {150, 150}}, {0, 0}, "a"), "fewer than 3 distinct vertices"},
      {Polygon({{0, 0}, {150, 150}, {0, 0}, {150, 150}}, {0, 0}, "a"), "fewer than 3 distinct vertices"},
      {Polygon({{0, 0}, {150, 150}, {450, 450}}, {0, 0}, "a"), "all vertices on one line"},
  };
  for (const auto& [region, reason] : cases) {
    PixelShape s(region);
    EXPECT_EQ(s.empty_reason(), reason);
    EXPECT_TRUE(s.box().empty()) << reason;
    std::vector<PixelSpan> spans;
    s.Row(0, spans);
    EXPECT_TRUE(spans.empty()) << reason;
  }
}

RegionRecord PolygonOf(const std::vector<Point>& pts) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p.htm";
  for (std::size_t i = 0; i < pts.size(); ++i)
    r.vertices[i] = {static_cast<std::int32_t>(pts[i].x * 15), static_cast<std::int32_t>(pts[i].y * 15)};
  { const VertexPoint first = r.vertices[0]; r.vertices[pts.size()] = first; }
  r.last_vertex = static_cast<std::int16_t>(pts.size());
  return r;
}

std::string Describe(const std::vector<Point>& pts) {
  std::string s = " polygon";
  for (const Point& p : pts) s += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// Random polygons, self-intersecting ones included, some partly at negative
// coordinates, rows asked for from the top, from the middle, and with jumps.
TEST(PixelShape, PolygonRowsMatchThePointReference) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    std::uniform_int_distribution<int> count(3, round < 150 ? 6 : 24), coord(-20, 60);
    std::vector<Point> pts(count(rng));
    for (Point& p : pts) p = {coord(rng), coord(rng)};
    if (round % 5 == 0) pts[1].y = pts[0].y;  // a horizontal side
    PixelShape shape(PolygonOf(pts));
    if (shape.hits_nothing()) continue;
    const int start = round % 3 == 0 ? 20 : -25;
    std::vector<PixelSpan> spans;
    for (int y = start; y <= 65; y += (round % 4 == 0 && y % 7 == 0) ? 3 : 1) {
      spans.clear();
      shape.Row(y, spans);
      std::vector<bool> row(91, false);
      for (const PixelSpan& s : spans)
        for (std::int64_t x = std::max<std::int64_t>(s.a, -25); x <= std::min<std::int64_t>(s.b, 65); ++x)
          row[x + 25] = true;
      for (int x = -25; x <= 65; ++x)
        ASSERT_EQ(row[x + 25], InPolygon(shape.points(), x, y)) << "round " << round << " at " << x << "," << y << Describe(pts);
    }
  }
}

// The sweep keeps polygon rows from row to row at edge events; they must be
// the rows PixelShape::Row gives, clipped to the image's columns.
TEST(PixelShape, SweptRowsMatchRowByRow) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    std::uniform_int_distribution<int> count(3, round < 100 ? 8 : 40), coord(-30, 170);
    std::vector<Point> pts(count(rng));
    for (Point& p : pts) p = {coord(rng), coord(rng)};
    if (round % 4 == 0) pts[2].x = pts[1].x;  // a vertical side
    PixelShape shape(PolygonOf(pts));
    if (shape.hits_nothing()) continue;
    const std::int64_t width = 130, y0 = round % 2 ? 0 : -40;
    std::vector<PixelSpan> spans;
    SweepPolygonRows(shape.points(), width, y0, 175, [&](std::int64_t y, const std::uint64_t* bits) {
      spans.clear();
      shape.Row(y, spans);
      std::vector<bool> expected(width, false);
      for (const PixelSpan& s : spans)
        for (std::int64_t x = std::max<std::int64_t>(s.a, 0); x <= std::min(s.b, width - 1); ++x) expected[x] = true;
      for (std::int64_t x = 0; x < width; ++x)
        ASSERT_EQ(((bits[x >> 6] >> (x & 63)) & 1) != 0, expected[x]) << "round " << round << " at " << x << "," << y;
    });
  }
}

TEST(PixelShape, SelfIntersection) {
  struct Case {
    const char* name;
    std::vector<Point> pts;
    bool crossing;
  };
  const Case cases[] = {
      {"triangle", {{0, 0}, {10, 0}, {5, 8}}, false},
      {"concave", {{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}, false},
      {"bow_tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, true},
      {"vertex_on_side", {{0, 0}, {10, 0}, {10, 10}, {5, 0}, {0, 10}}, true},
      {"turns_back", {{0, 0}, {10, 0}, {5, 0}, {5, 8}}, true},
      {"repeated_vertex_only", {{0, 0}, {10, 0}, {10, 0}, {5, 8}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PixelShape(PolygonOf(c.pts)).SelfIntersecting(), c.crossing) << c.name;
}

std::vector<PixelShape> Shapes(std::initializer_list<RegionRecord> regions) {
  std::vector<PixelShape> s;
  s.emplace_back(RegionRecord{});
  for (const RegionRecord& r : regions) s.emplace_back(r);
  return s;
}

TEST(Coverage, FrontRegionsTakeSharedPixels) {
  // 1: 0..10 square; 2: 5..20 square (partly under 1); 3: 1..9 inside 1; 4: beside everything.
  auto shapes = Shapes({Rect(0, 0, 150, 150, "a"), Rect(75, 75, 225, 225, "b"), Rect(15, 15, 120, 120, "c"),
                        Rect(600, 600, 150, 150, "d")});
  Coverage c = ComputeCoverage(shapes, 100, 100, {});
  EXPECT_TRUE(c.regions[1].visible);
  EXPECT_TRUE(c.regions[2].visible);
  EXPECT_EQ(c.regions[2].owners, (std::vector<int>{1}));
  EXPECT_FALSE(c.regions[3].visible);
  EXPECT_EQ(c.regions[3].owners, (std::vector<int>{1}));
  EXPECT_TRUE(c.regions[4].visible);
  EXPECT_EQ(c.overlaps, (std::vector<OverlapPair>{{1, 2}, {1, 3}, {2, 3}}));
}

TEST(Coverage, BordersTouchingShareAPixel) {
  auto shapes = Shapes({Rect(0, 0, 150, 150, "a"), Rect(0, 150, 150, 150, "b")});  // x 0..10 and 10..20
  Coverage c = ComputeCoverage(shapes, 100, 100, {});
  EXPECT_EQ(c.overlaps, (std::vector<OverlapPair>{{1, 2}}));
  EXPECT_EQ(c.regions[2].owners, (std::vector<int>{1}));
}

TEST(Coverage, OnlyTheImagesPixelsCount) {
  // Region 2 overlaps region 1 only left of the image.
  auto shapes = Shapes({Rect(0, -300, 150, 450, "a"), Rect(0, -300, 150, 150, "b")});
  Coverage c = ComputeCoverage(shapes, 100, 100, {});
  EXPECT_TRUE(c.regions[1].inside);
  EXPECT_FALSE(c.regions[2].inside);
  EXPECT_TRUE(c.overlaps.empty());
}

TEST(Coverage, EvenOddHoleLetsABackRegionThrough) {
  // A pentagram's centre is outside it by even-odd: region 2 there is reachable.
  std::vector<Point> star = {{50, 0}, {79, 90}, {2, 34}, {98, 34}, {21, 90}};
  auto shapes = Shapes({PolygonOf(star), Rect(50 * 15, 50 * 15, 15, 15, "c")});
  Coverage c = ComputeCoverage(shapes, 100, 100, {});
  EXPECT_TRUE(c.regions[2].visible);
  EXPECT_TRUE(c.regions[2].owners.empty());
}

TEST(Coverage, NearQueriesFindRegionsWithinTheCircle) {
  // A 10 x 10 target at 0..10; region 2 starts 8 px right of its centre (5,5)
  // at x 13; region 3 begins at x 18, 13 px away.
  auto shapes = Shapes({Rect(0, 0, 150, 150, "a"), Rect(0, 195, 150, 150, "b"), Rect(0, 270, 150, 150, "c")});
  Coverage c = ComputeCoverage(shapes, 100, 100, {{1, 5, 5, 12, {1, 2, 3}}});
  EXPECT_EQ(c.near[0], (std::vector<int>{2}));
}

}  // namespace
}  // namespace zm
