/*
 * Tests the Apache map output in two layers: the geometry and URL helpers on pixel points, then
 * whole files from WriteMapFile in Apache format. Region records are given in units of 15 per
 * pixel, so 150 becomes 10 px in the written line. Single-region cases put one region in a fresh
 * store and compare the text against Lines, which frames the expected lines with the credit and
 * address comments. Each case also fixes whether a warning naming Region 1 appears, and whether it
 * says the region was left out.
 */
#include <gtest/gtest.h>

#include "core/compile/apache_map.h"
#include "core/compile/map_writer.h"
#include "worked_example.h"

namespace zm {
namespace {

using Pts = std::vector<PointPixels>;

TEST(ApacheGeometry, ClipKeepsInsidePolygonsAndCutsAtTheAxes) {
  Pts inside = {{1, 1}, {10, 1}, {5, 8}};
  // A polygon lying wholly at x >= 0 and y >= 0 comes back unchanged, vertex for vertex and in the
  // same order.
  EXPECT_EQ(ClipToQuadrant(inside), inside);
  // A square straddling x = 0 loses its left half.
  EXPECT_EQ(ClipToQuadrant({{-10, 0}, {10, 0}, {10, 10}, {-10, 10}}), (Pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // Straddling both axes.
  EXPECT_EQ(ClipToQuadrant({{-10, -10}, {10, -10}, {10, 10}, {-10, 10}}),
            (Pts{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  // Crossing points are rounded: the edge (-1,0)-(2,3) meets x = 0 at y = 1.
  EXPECT_EQ(ClipToQuadrant({{-1, 0}, {2, 3}, {2, 0}}), (Pts{{0, 0}, {0, 1}, {2, 3}, {2, 0}}));
  // A triangle with every vertex at negative coordinates has nothing left after clipping, so the
  // result is empty.
  EXPECT_TRUE(ClipToQuadrant({{-5, -5}, {-1, -5}, {-3, -1}}).empty());
}

TEST(ApacheGeometry, AreaAndSelfIntersection) {
  EXPECT_TRUE(HasArea({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_TRUE(HasArea({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));  // a bow tie's halves cancel, yet it covers area
  EXPECT_FALSE(HasArea({{0, 0}, {10, 0}}));
  // Collinear points, with the start repeated at the end, enclose no area even though there are
  // four of them.
  EXPECT_FALSE(HasArea({{0, 0}, {5, 5}, {10, 10}, {0, 0}}));
  EXPECT_FALSE(SelfIntersects({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  EXPECT_TRUE(SelfIntersects({{0, 0}, {10, 10}, {10, 0}, {0, 10}}));                    // bow tie
  EXPECT_TRUE(SelfIntersects({{0, 0}, {20, 0}, {20, 20}, {10, 0}, {0, 20}}));            // touches a side
  EXPECT_TRUE(SelfIntersects({{0, 0}, {10, 0}, {5, 0}, {5, 5}}));                         // folds back
  // Consecutive repeated vertices and a closing repeat of the first vertex are not counted as the
  // outline crossing itself.
  EXPECT_FALSE(SelfIntersects({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));  // repeats only
}

TEST(ApacheGeometry, UrlSpelling) {
  // Spaces and tabs around the URL are trimmed, while those inside it are percent-encoded (space
  // as %20, tab as %09); a literal % passes through unencoded.
  EXPECT_EQ(ApacheUrl("a b.htm"), "a%20b.htm");
  EXPECT_EQ(ApacheUrl("  padded.htm\t"), "padded.htm");
  EXPECT_EQ(ApacheUrl("x\ty"), "x%09y");
  EXPECT_EQ(ApacheUrl("   "), "");
  EXPECT_EQ(ApacheUrl(""), "");
  EXPECT_EQ(ApacheUrl("50%.htm"), "50%.htm");
}

// Each expected line ends in LF, and the whole file text ends with one CRLF after the last line;
// with no lines only the two comments and that CRLF remain.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string s = MapCreditComment() + "\n" + MapAddressComment() + "\n";
  for (const std::string& l : lines) s += l + "\n";
  return s + "\r\n";
}

TEST(ApacheMap, WorkedExample) {
  std::vector<std::string> warnings;
  CompileText out =
      WriteMapFile(test::WorkedExampleStore(), test::WorkedExampleProps(), MapFormat::Apache, &warnings);
  // The default line comes first, then one line per region in store order, with two spaces between
  // the keyword, the URL and the coordinates. The circle of radius 30 at 130,130 is written as its
  // centre and the edge point straight above it, 130,100.
  EXPECT_EQ(out.text, Lines({"default  index.htm", "rect  products.htm  10,20 110,70",
                             "circle  contact.htm  130,130 130,100", "poly  map.htm  20,100 80,100 50,150"}));
  EXPECT_TRUE(warnings.empty());
}

struct ApacheCase {
  const char* name;
  RegionRecord region;
  const char* line;     // empty: the region is left out
  const char* warning;  // a piece of the expected warning, or empty for none
};

class ApacheLineTest : public ::testing::TestWithParam<ApacheCase> {};

TEST_P(ApacheLineTest, WritesOrLeavesOut) {
  const ApacheCase& c = GetParam();
  RegionStore s;
  test::AppendRegion(s, c.region);
  std::vector<std::string> warnings;
  std::string text = WriteMapFile(s, ImagemapProperties{}, MapFormat::Apache, &warnings).text;
  // A case with no line expects only the two comment lines and the final CRLF.
  EXPECT_EQ(text, *c.line ? Lines({c.line}) : Lines({}));
  if (*c.warning) {
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Region 1"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    // The warning starts with "Region 1 is left out" exactly when no line is expected; a region
    // that is written with a warning, such as the bow tie, names the region some other way.
    EXPECT_EQ(warnings[0].find("Region 1 is left out") == 0, !*c.line) << warnings[0];
  } else {
    EXPECT_TRUE(warnings.empty()) << warnings[0];
  }
}

// A zigzag in x that dips below 0 at every odd vertex: clipping turns its
// 100 vertices into 150 points.
RegionRecord ZigzagAcrossTheEdge() {
  // Even vertices sit at x = 5 px and odd ones at x = -5 px, with y = 2j px. Clipping keeps the 50
  // even vertices and replaces each of the 50 negative ones with its two crossings of x = 0,
  // giving 50 + 100 = 150 points.
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p";
  for (int j = 0; j < 100; ++j) r.vertices[j] = {(j % 2 == 0 ? 5 : -5) * 15, j * 2 * 15};
  // Index 100, the slot named by last_vertex, is left at its default value; the writers do not
  // write that slot.
  r.last_vertex = 100;
  return r;
}

// Traces in pixels: the first rectangle spans x -13..17 and y -20..20 and is clamped to 0,0 17,20.
// The high circle has centre 40,10 and radius 20; its top would be y = -10, so the point 20 px to
// the right, 60,10, is written. The circle that is left out has its centre at 20,-20. "Map" gets a
// ./ prefix, and the zigzag is left out because it clips to 150 points.
INSTANTIATE_TEST_SUITE_P(Cases, ApacheLineTest, ::testing::Values(
    ApacheCase{"RectangleClampedAtZero", test::Rect(-300, -195, 600, 450, "a"), "rect  a  0,0 17,20", ""},
    ApacheCase{"RectangleOutside", test::Rect(0, -600, 300, 300, "a"), "", "outside"},
    ApacheCase{"SpacesInUrl", test::Rect(0, 0, 150, 150, " my page.htm "), "rect  my%20page.htm  0,0 10,10", ""},
    ApacheCase{"BlankUrl", test::Rect(0, 0, 150, 150, "  "), "", "URL is empty"},
    ApacheCase{"EmptyUrl", test::Rect(0, 0, 150, 150, ""), "", "URL is empty"},
    ApacheCase{"KeywordUrl", test::Rect(0, 0, 150, 150, "Map"), "rect  ./Map  0,0 10,10", ""},
    ApacheCase{"CircleTopAboveImage", test::Circle(-150, 300, 600, 600, "c"), "circle  c  40,10 60,10", ""},
    ApacheCase{"CircleCentreOutside", test::Circle(-600, 0, 600, 600, "c"), "", "centre"},
    ApacheCase{"PolygonClipped", test::Polygon({{-150, 0}, {150, 0}, {150, 150}, {-150, 150}}, {0, 0}, "p"),
               "poly  p  0,0 10,0 10,10 0,10", ""},
    ApacheCase{"PolygonOutside", test::Polygon({{-150, 0}, {-30, 0}, {-30, 150}}, {0, 0}, "p"), "", "outside"},
    ApacheCase{"TwoVertexPolygon", test::Polygon({{15, 30}, {150, 60}}, {0, 0}, "p"), "", "no area"},
    ApacheCase{"BowTie", test::Polygon({{0, 0}, {150, 150}, {150, 0}, {0, 150}}, {0, 0}, "p"),
               "poly  p  0,0 10,10 10,0 0,10", "crosses itself"},
    ApacheCase{"ClippedToMoreThanHundred", ZigzagAcrossTheEdge(), "", "at most 100"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exactly 100 points is still within the limit. Vertices 0..97 zigzag along odd x values from 1 to
// 195, and vertices 98 and 99 close the shape at y = 50. The {999, 999} value in slot 100 must not
// appear, and the first vertex is not written a second time.
TEST(ApacheMap, HundredPointsAreWrittenWithoutRepeatingTheFirst) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p";
  std::string expected = "poly  p  ";
  for (int j = 0; j < 98; ++j) {
    r.vertices[j] = {(1 + 2 * j) * 15, (j % 2 == 0 ? 10 : 5) * 15};
    expected += std::to_string(1 + 2 * j) + "," + (j % 2 == 0 ? "10" : "5") + " ";
  }
  r.vertices[98] = {195 * 15, 50 * 15};
  r.vertices[99] = {1 * 15, 50 * 15};
  r.vertices[100] = {999 * 15, 999 * 15};
  r.last_vertex = 100;
  expected += "195,50 1,50";
  RegionStore s;
  test::AppendRegion(s, r);
  std::vector<std::string> warnings;
  EXPECT_EQ(WriteMapFile(s, ImagemapProperties{}, MapFormat::Apache, &warnings).text, Lines({expected}));
  EXPECT_TRUE(warnings.empty());
}

// A blank default URL drops the default line and gives one warning; a space inside a default URL
// is percent-encoded. The second call passes no warnings vector.
TEST(ApacheMap, BlankDefaultUrlIsLeftOutWithAWarning) {
  ImagemapProperties p;
  p.default_URL = "  ";
  std::vector<std::string> warnings;
  EXPECT_EQ(WriteMapFile(RegionStore(), p, MapFormat::Apache, &warnings).text, Lines({}));
  ASSERT_EQ(warnings.size(), 1u);
  p.default_URL = "home page.htm";
  EXPECT_EQ(WriteMapFile(RegionStore(), p, MapFormat::Apache).text, Lines({"default  home%20page.htm"}));
}

}  // namespace
}  // namespace zm
