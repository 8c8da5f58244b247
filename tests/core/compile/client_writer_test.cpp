/*
 * Tests the client-side HTML writer, which produces the IMG tag, a blank line, the credit and
 * address comments, and a MAP block with one AREA line per region. The text uses CRLF throughout.
 * The worked example is compared line by line, and single regions are checked through AreaLine,
 * which cuts out the first AREA line. Further tests cover the order of image attributes, polygon
 * closing, and how characters outside Windows-1252 are reported through encoding_error and refused
 * by ToFileBytes.
 */
#include <gtest/gtest.h>

#include "core/compile/client_writer.h"
#include "worked_example.h"

namespace zm {
namespace {

// Splits on CRLF only. A trailing piece with no CRLF is kept with "<no line end>" appended, so a
// missing final line end fails any comparison. Empty text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

TEST(ClientWriter, WorkedExampleLineForLine) {
  CompileText out = WriteClientSide(test::WorkedExampleStore(), test::WorkedExampleProps(), "shop.gif");
  EXPECT_TRUE(out.encoding_error.empty());
  // In RECT lines the x values have no leading space, while the y values and every CIRCLE and
  // POLYGON number have a space in front when they are not negative; a minus sign takes that
  // place. The polygon repeats its first vertex at the end.
  std::vector<std::string> expected = {
      "<IMG SRC=\"shop.gif\" USEMAP=\"#shop\" ALT=\"Our shop\" HSPACE=5 BORDER=0 ALIGN=left>",
      "",
      HtmlCreditComment(),
      HtmlAddressComment(),
      "<MAP NAME=\"shop\">",
      "<AREA SHAPE=RECT COORDS=\"10, 20,110, 70\" HREF=\"products.htm\">",
      "<AREA SHAPE=CIRCLE COORDS=\" 130, 130, 30\" HREF=\"contact.htm\" TARGET=\"main\">",
      "<AREA SHAPE=POLYGON COORDS=\" 20, 100, 80, 100, 50, 150, 20, 100\" HREF=\"map.htm\">",
      "</MAP>"};
  EXPECT_EQ(SplitCrLf(out.text), expected);
  // The last 8 characters must be exactly "</MAP>" followed by CRLF.
  EXPECT_EQ(out.text.substr(out.text.size() - 8), "</MAP>\r\n");
  for (std::size_t i = 0; i < out.text.size(); ++i) {  // no bare LF anywhere
    if (out.text[i] == '\n') {
      ASSERT_EQ(out.text[i - 1], '\r') << "at " << i;
    }
  }
}

TEST(ClientWriter, CommentLinesOpenAsRequiredAndCloseInTheSameColumn) {
  const std::string& credit = HtmlCreditComment();
  const std::string& address = HtmlAddressComment();
  // rfind with position 0 only matches at the start, so comparing the result with 0 tests that the
  // string starts with the given prefix.
  EXPECT_EQ(credit.rfind("<!-- This imagemap was created by Zonemark, ", 0), 0u);
  EXPECT_EQ(credit.substr(credit.size() - 4), " -->");
  EXPECT_EQ(address.rfind("<!--                 ", 0), 0u);
  // "<!--" fills indices 0..3 and 17 spaces fill 4..20, so index 21 must be the first character of
  // the address.
  EXPECT_NE(address[21], ' ');  // the address starts after exactly 17 spaces
  EXPECT_EQ(address.substr(address.size() - 4), " -->");
  // Because both comments have equal length and both end in " -->", the closing marks line up in
  // the same column.
  EXPECT_EQ(credit.size(), address.size());
}

TEST(ClientWriter, NoRegionsGivesTagCommentsAndEmptyMap) {
  ImagemapProperties p;
  p.map_name = "m";
  CompileText out = WriteClientSide(RegionStore(), p, "a.gif");
  // With default properties the IMG tag carries only BORDER=0, and the MAP block holds no AREA
  // lines.
  EXPECT_EQ(out.text, "<IMG SRC=\"a.gif\" USEMAP=\"#m\" BORDER=0>\r\n\r\n" + HtmlCreditComment() + "\r\n" +
                          HtmlAddressComment() + "\r\n<MAP NAME=\"m\">\r\n</MAP>\r\n");
}

struct AttrCase {
  const char* alt;
  const char* hspace;
  const char* vspace;
  const char* border;
  const char* align;
  const char* expected;
};

class ImageAttributesTest : public ::testing::TestWithParam<AttrCase> {};

// Expected order is ALT, HSPACE, VSPACE, BORDER, ALIGN. Empty fields are left out, except the
// border, which is written as BORDER=0 when empty.
TEST_P(ImageAttributesTest, InTheirOrderAndOnlyWhenSet) {
  const AttrCase& c = GetParam();
  ImagemapProperties p;
  p.img_alt_description = c.alt;
  p.img_horz_space = c.hspace;
  p.img_vert_space = c.vspace;
  p.img_border_width = c.border;
  p.img_alignment = c.align;
  EXPECT_EQ(ImageTagAttributes(p), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageAttributesTest, ::testing::Values(
    AttrCase{"", "", "", "", "", " BORDER=0"},
    AttrCase{"a b", "1", "2", "3", "top", " ALT=\"a b\" HSPACE=1 VSPACE=2 BORDER=3 ALIGN=top"},
    AttrCase{"", "", "7", "", "", " VSPACE=7 BORDER=0"},
    // Values go through as typed: quotes, spaces and all.
    AttrCase{"say \"hi\"", " x", "", "0 ", "", " ALT=\"say \"hi\"\" HSPACE= x BORDER=0 "}));

// Writes a one-region store under the map name "m" and returns the first AREA line without its
// CRLF, or an empty string when no AREA line was written.
std::string AreaLine(const RegionRecord& r) {
  RegionStore s;
  test::AppendRegion(s, r);
  ImagemapProperties p;
  p.map_name = "m";
  std::string text = WriteClientSide(s, p, "a.gif").text;
  std::size_t start = text.find("<AREA");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find("\r\n", start) - start);
}

struct AreaCase {
  const char* name;
  RegionRecord region;
  const char* line;
};

class AreaLineTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaLineTest, Writes) { EXPECT_EQ(AreaLine(GetParam().region), GetParam().line); }

// Circle915 is a 61 px box: half of it is 30.5 px, and the line gives 31 for the centre and the
// radius. The two-vertex polygon writes 1,2 and -3,4 and then repeats 1,2; its {999, 999} argument
// does not appear. An unknown kind (7) writes no AREA line.
INSTANTIATE_TEST_SUITE_P(Cases, AreaLineTest, ::testing::Values(
    // A rectangle resized past the left edge keeps the sign of its x values.
    AreaCase{"NegativeRectangle", test::Rect(-300, -195, 600, 150, "a"),
             "<AREA SHAPE=RECT COORDS=\"-13,-20,-3, 20\" HREF=\"a\">"},
    AreaCase{"NegativeCircle", test::Circle(-450, -450, 600, 600, "c", "t"),
             "<AREA SHAPE=CIRCLE COORDS=\"-10,-10, 20\" HREF=\"c\" TARGET=\"t\">"},
    AreaCase{"Circle915", test::Circle(0, 0, 915, 915, "c"),
             "<AREA SHAPE=CIRCLE COORDS=\" 31, 31, 31\" HREF=\"c\">"},
    AreaCase{"TwoVertexPolygon", test::Polygon({{15, 30}, {-45, 60}}, {999, 999}, "p"),
             "<AREA SHAPE=POLYGON COORDS=\" 1, 2,-3, 4, 1, 2\" HREF=\"p\">"},
    AreaCase{"EmptyUrlAndQuotes", test::Rect(0, 0, 15, 15, ""),
             "<AREA SHAPE=RECT COORDS=\"0, 0,1, 1\" HREF=\"\">"},
    AreaCase{"UnknownKindWritesNothing",
             [] { RegionRecord r = test::Rect(0, 0, 15, 15, "x"); r.kind = 7; return r; }(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Slot 100, named by last_vertex, holds 5000 twips, which must not be written. Instead vertex 0
// follows the 100 vertices again as " 0, 0".
TEST(ClientWriter, HundredVertexPolygonWritesEveryVertexAndVertexZeroAgain) {
  RegionRecord r;
  r.kind = kKindPolygon;
  r.url = "p";
  for (int j = 0; j < 100; ++j) r.vertices[j] = {j * 15, (j % 7) * 15};
  r.vertices[100] = {5000, 5000};
  r.last_vertex = 100;
  std::string line = AreaLine(r);
  std::string expected = "<AREA SHAPE=POLYGON COORDS=\"";
  for (int j = 0; j < 100; ++j) expected += " " + std::to_string(j) + ", " + std::to_string(j % 7) + ",";
  expected += " 0, 0\" HREF=\"p\">";
  EXPECT_EQ(line, expected);
  EXPECT_EQ(line.find("333"), std::string::npos);  // finishing point 5000 twips = 333 px
}

// A character with no Windows-1252 byte is named by field and region in encoding_error. The text
// keeps the UTF-8 bytes, but ToFileBytes gives nothing. After é the error is empty, and the file
// bytes hold the single byte 0xE9.
TEST(ClientWriter, UnencodableCharacterNamesTheRegionButKeepsTheText) {
  RegionStore s = test::WorkedExampleStore();
  s.region(2).target = "\xE6\x97\xA5";  // a CJK character
  CompileText out = WriteClientSide(s, test::WorkedExampleProps(), "shop.gif");
  EXPECT_NE(out.encoding_error.find("target of region 2"), std::string::npos) << out.encoding_error;
  EXPECT_NE(out.text.find("TARGET=\"\xE6\x97\xA5\""), std::string::npos);
  EXPECT_FALSE(ToFileBytes(out).has_value());

  s.region(2).target = "caf\xC3\xA9";  // é has a Windows-1252 byte
  out = WriteClientSide(s, test::WorkedExampleProps(), "shop.gif");
  EXPECT_TRUE(out.encoding_error.empty());
  std::optional<std::string> bytes = ToFileBytes(out);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->find("caf\xE9\""), std::string::npos);
}

}  // namespace
}  // namespace zm
