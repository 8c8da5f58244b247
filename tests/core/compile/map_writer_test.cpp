/*
 * Checks the NCSA and CERN map-file text written for the worked example, and for single regions
 * whose pixels fall outside the picture. It also checks an empty store in each format, Apache
 * included. The two header comment lines are checked for their framing and their column alignment.
 * Targets never appear, and a URL the file encoding cannot hold is reported by region, with no
 * file bytes produced. Expected texts are built by MapText, which follows the writer's line
 * endings.
 */
#include <gtest/gtest.h>

#include "core/compile/map_writer.h"
#include "worked_example.h"

namespace zm {
namespace {

// Each line ends with a bare newline, and the writer closes every map text with one extra CR LF,
// so an empty list gives just "\r\n".
std::string MapText(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s + "\r\n";
}

TEST(MapWriter, NcsaWorkedExample) {
  CompileText out = WriteMapFile(test::WorkedExampleStore(), test::WorkedExampleProps(), MapFormat::Ncsa);
  EXPECT_TRUE(out.encoding_error.empty());
  // NCSA separates fields by two spaces, writes a circle as its centre and its top point 30 pixels
  // above, and closes a polygon by repeating its first vertex.
  EXPECT_EQ(out.text, MapText({MapCreditComment(), MapAddressComment(), "default  index.htm",
                               "rectangle  products.htm  10,20 110,70", "circle  contact.htm  130,130 130,100",
                               "polygon  map.htm  20,100 80,100 50,150 20,100"}));
}

TEST(MapWriter, CernWorkedExample) {
  CompileText out = WriteMapFile(test::WorkedExampleStore(), test::WorkedExampleProps(), MapFormat::Cern);
  // CERN writes no header comments, puts the URL last, and gives a circle as its centre and
  // radius.
  EXPECT_EQ(out.text, MapText({"default  index.htm", "rect  (10, 20) (110, 70)  products.htm",
                               "circ  (130, 130)  30  contact.htm",
                               "poly  (20, 100) (80, 100) (50, 150) (20, 100)  map.htm"}));
}

// Both header lines begin with "#$--". The address line pads its text out to column 21 and is as
// long as the credit line, so its closing "--" falls in the same column. The credit line holds no
// '>'.
TEST(MapWriter, MapCommentsOpenAsRequiredAndCloseInTheSameColumn) {
  const std::string& credit = MapCreditComment();
  const std::string& address = MapAddressComment();
  EXPECT_EQ(credit.rfind("#$-- This imagemap was created by Zonemark, ", 0), 0u);
  EXPECT_EQ(credit.substr(credit.size() - 2), "--");
  EXPECT_EQ(credit.find('>'), std::string::npos);
  EXPECT_EQ(address.rfind("#$--                 ", 0), 0u);
  EXPECT_NE(address[21], ' ');
  EXPECT_EQ(address.substr(address.size() - 3), " --");
  EXPECT_EQ(credit.size(), address.size());
}

struct EmptyCase {
  MapFormat format;
  const char* default_url;
  bool with_comments;
};

class EmptyMapTest : public ::testing::TestWithParam<EmptyCase> {};

// NCSA and Apache start with the two header lines and CERN has none. The default line appears only
// when a default URL is set, and the closing CR LF is always there.
TEST_P(EmptyMapTest, HoldsOnlyCommentsAndDefaultLine) {
  const EmptyCase& c = GetParam();
  ImagemapProperties p;
  p.default_URL = c.default_url;
  std::string expected;
  if (c.with_comments) expected += MapCreditComment() + "\n" + MapAddressComment() + "\n";
  if (*c.default_url) expected += "default  " + std::string(c.default_url) + "\n";
  expected += "\r\n";
  EXPECT_EQ(WriteMapFile(RegionStore(), p, c.format).text, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyMapTest, ::testing::Values(
    EmptyCase{MapFormat::Ncsa, "index.htm", true}, EmptyCase{MapFormat::Ncsa, "", true},
    EmptyCase{MapFormat::Cern, "index.htm", false}, EmptyCase{MapFormat::Cern, "", false},
    EmptyCase{MapFormat::Apache, "index.htm", true}, EmptyCase{MapFormat::Apache, "", true}));

struct LineCase {
  const char* name;
  RegionRecord region;
  const char* ncsa;
  const char* cern;
};

class MapLineTest : public ::testing::TestWithParam<LineCase> {};

// One store is written twice: in NCSA with the header lines and in CERN without them.
TEST_P(MapLineTest, WritesTheRegionLine) {
  RegionStore s;
  test::AppendRegion(s, GetParam().region);
  ImagemapProperties p;
  EXPECT_EQ(WriteMapFile(s, p, MapFormat::Ncsa).text,
            MapText({MapCreditComment(), MapAddressComment(), GetParam().ncsa}));
  EXPECT_EQ(WriteMapFile(s, p, MapFormat::Cern).text, MapText({GetParam().cern}));
}

// In NegativeRectangle, left -195 plus width 150 ends at -3 pixels, which clamps to 0. In
// TwoVertexPolygon, the finishing point (999,999) is left out and the outline is closed with its
// first vertex.
INSTANTIATE_TEST_SUITE_P(Cases, MapLineTest, ::testing::Values(
    // Map file numbers carry no sign: a point left of or above the picture
    // lies on its edge, never mirrored into it.
    LineCase{"NegativeRectangle", test::Rect(-300, -195, 600, 150, "a"), "rectangle  a  0,0 0,20",
             "rect  (0, 0) (0, 20)  a"},
    // The top point lies above the picture: the bottom one gives the radius.
    LineCase{"CircleAboveTheTop", test::Circle(-150, 300, 600, 600, "c", "ignored"),
             "circle  c  40,10 40,30", "circ  (40, 10)  20  c"},
    LineCase{"CircleTouchingTheTop", test::Circle(0, 300, 600, 600, "c"), "circle  c  40,20 40,0",
             "circ  (40, 20)  20  c"},
    LineCase{"PolygonPastTheLeftAndTopEdges", test::Polygon({{-45, 30}, {45, -60}, {90, 90}}, {90, 90}, "p"),
             "polygon  p  0,2 3,0 6,6 0,2", "poly  (0, 2) (3, 0) (6, 6) (0, 2)  p"},
    LineCase{"EmptyUrl", test::Rect(0, 0, 15, 15, ""), "rectangle    0,0 1,1", "rect  (0, 0) (1, 1)  "},
    LineCase{"TwoVertexPolygon", test::Polygon({{15, 30}, {-45, 60}}, {999, 999}, "p"),
             "polygon  p  1,2 0,4 1,2", "poly  (1, 2) (0, 4) (1, 2)  p"}),
    [](const auto& info) { return std::string(info.param.name); });

// The target text "main" in the worked example must not appear in any of the three formats.
TEST(MapWriter, TargetsNeverAppear) {
  RegionStore s = test::WorkedExampleStore();
  for (MapFormat f : {MapFormat::Ncsa, MapFormat::Cern, MapFormat::Apache}) {
    EXPECT_EQ(WriteMapFile(s, test::WorkedExampleProps(), f).text.find("main"), std::string::npos);
  }
}

// A character the map file's encoding cannot hold sets encoding_error, which names region 3's URL,
// and ToFileBytes then gives no bytes. The default URL is checked the same way, with an empty
// store.
TEST(MapWriter, UnencodableUrlNamesTheRegion) {
  RegionStore s = test::WorkedExampleStore();
  s.region(3).url = "\xE2\x98\x83.htm";  // snowman
  CompileText out = WriteMapFile(s, test::WorkedExampleProps(), MapFormat::Ncsa);
  EXPECT_NE(out.encoding_error.find("URL of region 3"), std::string::npos);
  EXPECT_FALSE(ToFileBytes(out).has_value());
  ImagemapProperties p = test::WorkedExampleProps();
  p.default_URL = "\xE2\x98\x83";
  EXPECT_NE(WriteMapFile(RegionStore(), p, MapFormat::Cern).encoding_error.find("default URL"), std::string::npos);
}

}  // namespace
}  // namespace zm
