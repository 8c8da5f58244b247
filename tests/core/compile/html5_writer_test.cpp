// The HTML5 writer: the worked example against its golden file, then the
// escaping, URL, derived-alt and CSS rules as tables.
#include "core/compile/html5_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/compile/html_text.h"
#include "core/compile/legacy_style.h"
#include "worked_example.h"

namespace zm {
namespace {

using test::AppendRegion;

// The worked example's regions with their alt and title texts, written for a 640 by 480 image,
// must match the stored golden file exactly.
TEST(Html5Writer, WorkedExampleMatchesGoldenFile) {
  EXPECT_EQ(WriteHtml5(test::WorkedExampleWithTexts(), test::WorkedExampleProps(), "shop.gif", PixelSize{640, 480}),
            test::CompileGolden("worked_example.html"));
}

// With no regions, no size and no legacy style, only the img and an empty map remain: alt is
// written empty, and width and height are left out when the size is unknown.
TEST(Html5Writer, NoRegionsUnknownSizeNoStyle) {
  ImagemapProperties p;
  p.map_name = "m";
  EXPECT_EQ(WriteHtml5(RegionStore(), p, "a.png", std::nullopt),
            "<img src=\"a.png\" alt=\"\" usemap=\"#m\">\n<map name=\"m\">\n</map>\n");
}

TEST(Html5Writer, AreaForms) {
  struct Case {
    const char* name;
    RegionRecord region;
    std::string line;
  };
  // Rect takes top, left, height and width in twips, 15 to the pixel, so 150 twips become 10
  // pixels. A URL made only of blank characters gives a dead area, which loses its alt and title
  // along with its href.
  RegionRecord dead = test::Rect(0, 0, 150, 150, "  \t ", "main");
  dead.alt = "never written";
  dead.title = "nor this";
  // Unlike map files, HTML5 coordinates keep their sign: centre x is -450 + 300 = -150 twips, or
  // -10 pixels, centre y is -300 + 300 = 0, and the radius of 300 twips is 20 pixels.
  RegionRecord negative = test::Circle(-300, -450, 600, 600, "a b.htm");
  // The finishing point (300,300) is not written, so a two-vertex outline stays at two coordinate
  // pairs.
  RegionRecord two_points = test::Polygon({{0, 0}, {150, 150}}, {300, 300}, "p.htm");
  // Top 15 and left 15 give 1,1, and adding 150 to each gives 11,11. A blank alt and title count
  // as absent, so alt is derived from the URL and title is dropped.
  RegionRecord blank_texts = test::Rect(15, 15, 150, 150, "x.htm");
  blank_texts.alt = " ";
  blank_texts.title = "\t";
  // Left -30 gives -2, and left plus width, 30 twips, gives 2. The URL is trimmed before it is
  // escaped, and target is escaped like any other value.
  RegionRecord marked = test::Rect(0, -30, 30, 60, " q.htm?a=1&b=\"2\" ", "_top<");
  marked.alt = "Fish & <Chips>";
  marked.title = "\"quoted\"";
  const Case cases[] = {
      {"dead_area", dead, R"(<area shape="rect" coords="0,0,10,10">)"},
      {"negative_circle", negative, R"(<area shape="circle" coords="-10,0,20" href="a%20b.htm" alt="A b">)"},
      {"polygon_of_two_vertices", two_points, R"(<area shape="poly" coords="0,0,10,10" href="p.htm" alt="P">)"},
      {"blank_alt_and_title", blank_texts, R"(<area shape="rect" coords="1,1,11,11" href="x.htm" alt="X">)"},
      {"escaped", marked,
       R"(<area shape="rect" coords="-2,0,2,2" href="q.htm?a=1&amp;b=&quot;2&quot;" alt="Fish &amp; &lt;Chips&gt;" title="&quot;quoted&quot;" target="_top&lt;">)"},
  };
  for (const Case& c : cases) {
    RegionStore store;
    AppendRegion(store, c.region);
    ImagemapProperties p;
    p.map_name = "m";
    std::string out = WriteHtml5(store, p, "i.gif", std::nullopt);
    // Each area sits on its own line inside the map element, indented by two spaces.
    EXPECT_NE(out.find("\n  " + c.line + "\n"), std::string::npos) << c.name << "\n" << out;
  }
}

// The default URL never reaches the HTML5 text. The image name is trimmed and its inner space
// becomes %20. The map name is escaped in both usemap and name.
TEST(Html5Writer, ImageTagEscapesAndCleansItsValues) {
  ImagemapProperties p;
  p.map_name = "a\"b";
  p.img_alt_description = "<Our> \"shop\" & more";
  p.default_URL = "never.htm";
  EXPECT_EQ(WriteHtml5(RegionStore(), p, " my shop&.gif\t", PixelSize{1, 2}).substr(0, 200),
            "<img src=\"my%20shop&amp;.gif\" alt=\"&lt;Our&gt; &quot;shop&quot; &amp; more\" width=\"1\" "
            "height=\"2\" usemap=\"#a&quot;b\">\n<map name=\"a&quot;b\">\n</map>\n");
}

// Only the ampersand, double quote and angle brackets change. Single quotes, tabs, newlines and
// bytes above ASCII pass through, and an existing entity is escaped again.
TEST(HtmlText, Escaping) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"&", "&amp;"},
      {"&amp;", "&amp;amp;"},
      {"\"", "&quot;"},
      {"<b>", "&lt;b&gt;"},
      {"'single'", "'single'"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"a\tb\nc", "a\tb\nc"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapeAttribute(in), out) << in;
}

// Surrounding whitespace, line ends included, is trimmed. Inside the URL only spaces are
// percent-encoded, each one separately, and an existing escape stays as it is.
TEST(HtmlText, UrlCleaning) {
  const std::pair<std::string, std::string> cases[] = {
      {"  products.htm \r\n", "products.htm"},
      {"my page.htm", "my%20page.htm"},
      {"a  b", "a%20%20b"},
      {"\tx\ty\t", "x\ty"},  // only spaces become %20
      {"%20", "%20"},
      {" ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(CleanUrl(in), out) << in;
}

// Alt comes from the last path segment, without query, fragment or final extension. Underscores,
// hyphens and any remaining dots become single spaces, and a leading a-z letter is upper-cased. A
// bare host stands in for an empty path, with user and port removed. Percent escapes are decoded
// only where the bytes form valid UTF-8, so a lone or broken escape stays literal. A mailto
// address becomes "Email" plus the address without its query, and anything that leaves no text
// falls back to "Link" and the number passed, here 7.
TEST(HtmlText, DerivedAlt) {
  const std::pair<std::string, std::string> cases[] = {
      {"map.htm", "Map"},
      {"contact-us.htm", "Contact us"},
      {"http://www.example.com/shop/Big_red.bike.html?x=1#top", "Big red bike"},
      {"http://www.example.com/products/", "Products"},
      {"http://www.example.com/", "www.example.com"},
      {"https://user:pw@Example.org:8080", "Example.org"},
      {"/caf%C3%A9--menu.htm", "Caf\xC3\xA9 menu"},
      {"bad%C3%28utf.htm", "Bad%C3(utf"},
      {"100%.htm", "100%"},
      {"%41%42c.htm", "ABc"},
      {"mailto:info@example.com?subject=Hi", "Email info@example.com"},
      {"MAILTO:x", "Email x"},
      {"#top", "Link 7"},
      {"?q=1", "Link 7"},
      {"mailto:", "Link 7"},
      {".htm", "Link 7"},
      {"  ___.htm  ", "Link 7"},
      {"\xC3\xA9t\xC3\xA9.htm", "\xC3\xA9t\xC3\xA9"},  // only a-z is upper-cased
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(DerivedAlt(in, 7), out) << in;
}

// Border gives a solid border in pixels. The two spaces give one margin, vertical first, with the
// missing side written as 0px, and zero values add nothing. Alignment ignores case: left and right
// become float, and the rest become vertical-align, with absmiddle and absbottom folded into
// middle and bottom. A value that is not a plain whole number (surrounding spaces allowed), or an
// unknown alignment such as center, is counted in dropped and adds no CSS.
TEST(LegacyStyle, CssFromAttributes) {
  struct Case {
    const char* border;
    const char* hspace;
    const char* vspace;
    const char* align;
    const char* css;
    std::size_t dropped;
  };
  const Case cases[] = {
      {"", "", "", "", "", 0},
      {"0", "0", "0", "", "", 0},
      {"2", "", "", "", "border: 2px solid", 0},
      {" 007 ", "", "", "", "border: 7px solid", 0},
      {"", "5", "", "left", "margin: 0px 5px; float: left", 0},
      {"", "", "3", "", "margin: 3px 0px", 0},
      {"", "0", "3", "", "margin: 3px 0px", 0},
      {"1", "4", "2", "RIGHT", "border: 1px solid; margin: 2px 4px; float: right", 0},
      {"", "", "", "top", "vertical-align: top", 0},
      {"", "", "", "TextTop", "vertical-align: text-top", 0},
      {"", "", "", "middle", "vertical-align: middle", 0},
      {"", "", "", "absmiddle", "vertical-align: middle", 0},
      {"", "", "", "baseline", "vertical-align: baseline", 0},
      {"", "", "", "bottom", "vertical-align: bottom", 0},
      {"", "", "", "absbottom", "vertical-align: bottom", 0},
      {"2px", "", "", "", "", 1},
      {"-1", "1.5", "x", "center", "", 4},
      {"", "abc", "4", "", "margin: 4px 0px", 1},
  };
  for (const Case& c : cases) {
    ImagemapProperties p;
    p.img_border_width = c.border, p.img_horz_space = c.hspace, p.img_vert_space = c.vspace, p.img_alignment = c.align;
    LegacyStyle s = StyleFromLegacyAttributes(p);
    EXPECT_EQ(s.css, c.css) << c.border << "|" << c.hspace << "|" << c.vspace << "|" << c.align;
    EXPECT_EQ(s.dropped.size(), c.dropped) << c.border << "|" << c.hspace << "|" << c.vspace << "|" << c.align;
  }
}

}  // namespace
}  // namespace zm
