// The SVG overlay: the worked example against its golden file, the class
// name, the pixel outlines traced back to pixels, each region's piece (its
// pixels less those in front) in store order, and the per-region markup.
#include "core/compile/svg_overlay_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "core/check/pixel_shape.h"
#include "core/compile/html5_writer.h"
#include "core/document/carried_attributes.h"
#include "worked_example.h"

namespace zm {
namespace {

using test::AppendRegion;

// The worked example with its alt and title texts, drawn over a 640 by 480 image, must match the
// stored golden file exactly.
TEST(SvgOverlay, WorkedExampleMatchesGoldenFile) {
  EXPECT_EQ(WriteSvgOverlay(test::WorkedExampleWithTexts(), test::WorkedExampleProps(), "shop.gif", PixelSize{640, 480}),
            test::CompileGolden("worked_example_svg.html"));
}

// Rectangles in pixels, inclusive: x1, y1, x2, y2.
RegionRecord Box(int x1, int y1, int x2, int y2, std::string url = "u.htm") {
  // Rect takes top, left, height and width in twips. Edges count as inside, so Box(0, 0, 20, 20)
  // covers 21 columns and 21 rows.
  return test::Rect(y1 * 15, x1 * 15, (y2 - y1) * 15, (x2 - x1) * 15, std::move(url));
}

// The name is "zm-" plus the map name, with each other character replaced by one underscore,
// however many UTF-8 bytes it takes.
TEST(SvgOverlay, ClassNameKeepsOnlyLettersDigitsUnderscoreAndHyphen) {
  struct Case {
    const char* map;
    const char* cls;
  };
  const Case cases[] = {
      {"shop", "zm-shop"},          {"A-Z_09", "zm-A-Z_09"},   {"", "zm-"},
      {"my map", "zm-my_map"},      {"a.b#c", "zm-a_b_c"},     {"x<y>\"", "zm-x_y__"},
      {"Caf\xC3\xA9", "zm-Caf_"},   {"\xE4\xB8\xAD!", "zm-__"}, {"\xF0\x9F\x98\x80", "zm-_"},
      {"\x80x", "zm-_x"},  // a stray continuation byte is a character of its own
  };
  for (const Case& c : cases) EXPECT_EQ(OverlayClassName(c.map), c.cls) << c.map;
}

// The pixels an outline's nonzero fill covers, by pixel centre, row by row.
using Rows = std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>>;

// Rebuilds the pixels an M/H/V/Z path fills. It collects the vertical sides with their direction,
// adding the closing side at Z, then for each pixel centre counts the sides to its right that span
// its row. A count other than 0 or 1 fails, which catches overlapping or reversed outlines. Filled
// columns are merged into inclusive spans per row.
Rows FillOf(const std::string& d, int width, int height) {
  struct Vertical {
    std::int64_t x, y0, y1;  // y0 != y1, in path order
  };
  std::vector<Vertical> sides;
  // sx and sy keep the subpath start so Z can close back to it.
  std::int64_t x = 0, y = 0, sx = 0, sy = 0;
  std::istringstream in(d);
  char op;
  while (in >> op) {
    std::int64_t a = 0, b = 0;
    if (op == 'M') {
      in >> a >> b;
      x = sx = a, y = sy = b;
    } else if (op == 'H') {
      in >> a;
      x = a;
    } else if (op == 'V') {
      in >> b;
      // Only vertical sides enter the winding count; H just moves x.
      sides.push_back({x, y, b});
      y = b;
    } else if (op == 'Z') {
      if (y != sy) sides.push_back({x, y, sy});
      EXPECT_EQ(x, sx) << "an outline ends off its start: " << d;
      x = sx, y = sy;
    } else {
      ADD_FAILURE() << "unexpected command " << op << " in " << d;
      // An unknown command fails the test and returns no rows.
      return {};
    }
  }
  Rows rows(height);
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      int winding = 0;
      for (const Vertical& s : sides) {
        // A side at x > col lies right of the centre col + 0.5. The half-open row test counts a
        // shared end row for only one of two joined sides.
        if (s.x <= col) continue;
        if (std::min(s.y0, s.y1) <= row && row < std::max(s.y0, s.y1)) winding += s.y1 > s.y0 ? 1 : -1;
      }
      EXPECT_TRUE(winding == 0 || winding == 1) << "winding " << winding << " at " << col << "," << row;
      if (winding == 0) continue;
      if (!rows[row].empty() && rows[row].back().second + 1 == col) {
        rows[row].back().second = col;
      } else {
        rows[row].push_back({col, col});
      }
    }
  }
  return rows;
}

// Gives the hit-tested pixels of a region, clamped to the image width and limited to its rows, as
// the reference that outlines and pieces must match.
Rows PixelsOf(const RegionRecord& r, int width, int height) {
  PixelShape shape(r);
  Rows rows(height);
  for (int y = 0; y < height; ++y) {
    std::vector<PixelSpan> spans;
    shape.Row(y, spans);
    for (PixelSpan s : spans) {
      s.a = std::max<std::int64_t>(s.a, 0), s.b = std::min<std::int64_t>(s.b, width - 1);
      if (s.a <= s.b) rows[y].push_back({s.a, s.b});
    }
  }
  return rows;
}

TEST(SvgOverlay, OutlinesCoverExactlyTheHitPixels) {
  struct Case {
    const char* name;
    RegionRecord region;
    std::string path;
  };
  // In "plus", top and left of 60 twips are 4 pixels and the size is 2 pixels, so the centre is
  // (5,5) with radius 1.
  const Case cases[] = {
      // Radius 1: the centre and its four neighbours.
      {"plus", test::Circle(5 * 15 - 15, 5 * 15 - 15, 30, 30, "c.htm"), "M5 4H6V5H7V6H6V7H5V6H4V5H5Z"},
      {"clipped_at_the_image", test::Circle(-15 * 15, -15 * 15, 30 * 15, 30 * 15, "c.htm"), ""},
      {"outside", test::Circle(200 * 15, 200 * 15, 150, 150, "c.htm"), ""},
      {"zero_radius", test::Circle(150, 150, 0, 0, "c.htm"), ""},
      // Two pixels touching at a corner: two outlines.
      {"corner_touch", test::Polygon({{0, 0}, {15, 15}, {30, 0}, {15, 15}, {0, 30}, {15, 15}}, {0, 0}, "p.htm"), ""},
  };
  for (const Case& c : cases) {
    const std::string d = PixelOutlinePath(c.region, PixelSize{40, 30});
    // An empty expected path means only the fill is compared, not the exact path text.
    if (!c.path.empty()) {
      EXPECT_EQ(d, c.path) << c.name;
    }
    EXPECT_EQ(FillOf(d, 40, 30), PixelsOf(c.region, 40, 30)) << c.name << ": " << d;
  }
  // Random polygons, self-intersecting ones among them (their even-odd holes
  // must run the other way), and circles partly outside the image.
  std::mt19937 rng(15);
  auto uni = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  for (int k = 0; k < 150; ++k) {
    RegionRecord r;
    if (k % 3 == 0) {
      r = test::Circle(uni(-10, 40) * 15, uni(-10, 50) * 15, 0, 0, "c.htm");
      // A whole number of pixels plus up to 7 twips either way keeps circle edges off exact pixel
      // boundaries.
      r.width = r.height = static_cast<std::int16_t>(uni(1, 25) * 15 + uni(-7, 7));
    } else {
      r.kind = kKindPolygon;
      const int n = uni(3, 9);
      // Vertices fall on whole pixels. The finishing point is then stored at index n, just after
      // the n outline vertices that last_vertex counts.
      for (int v = 0; v < n; ++v)
        r.vertices[v] = {static_cast<std::int16_t>(uni(-5, 45) * 15), static_cast<std::int16_t>(uni(-5, 35) * 15)};
      { const VertexPoint last = r.vertices[n - 1]; r.vertices[n] = last; }
      r.last_vertex = static_cast<std::int16_t>(n);
    }
    const std::string d = PixelOutlinePath(r, PixelSize{40, 30});
    ASSERT_EQ(FillOf(d, 40, 30), PixelsOf(r, 40, 30)) << "case " << k << ": " << d;
  }
}

// Kind 7 has no area shape name, so this region is left out of OverlayOrder and claims no pixels.
RegionRecord NoShape() {
  RegionRecord r = Box(0, 0, 50, 50);
  r.kind = 7;
  return r;
}

// A star whose even-odd centre is a hole.
RegionRecord Star() {
  return test::Polygon({{750, 0}, {1185, 1350}, {30, 510}, {1470, 510}, {315, 1350}}, {0, 0}, "s.htm");
}

// order is what OverlayOrder must return. whole marks a piece holding all of its region's pixels,
// and empty marks a piece whose path is empty.
struct PieceCase {
  const char* name;
  std::vector<RegionRecord> regions;
  std::vector<int> order;
  std::string whole, empty;  // per region in store order: 'y' or 'n'
};

class OverlayPiecesTest : public ::testing::TestWithParam<PieceCase> {};

// Each region is drawn as its own pixels less those of every region in
// front; in store order, whatever overlaps.
TEST_P(OverlayPiecesTest, OwnPixelsLessTheRegionsInFront) {
  const PieceCase& c = GetParam();
  RegionStore store;
  for (const RegionRecord& r : c.regions) AppendRegion(store, r);
  EXPECT_EQ(OverlayOrder(store), c.order);
  const std::vector<OverlayPiece> pieces = OverlayPieces(store, PixelSize{100, 100});
  // taken records the pixels claimed by regions earlier in the store, which lie in front, so each
  // region wants only its pixels still free.
  std::vector<std::vector<bool>> taken(100, std::vector<bool>(100, false));
  for (int i = 1; i <= store.count(); ++i) {
    Rows want(100);
    // A kind with no shape name claims nothing and leaves its wanted rows empty.
    if (*AreaShapeName(store.region(i).kind)) {
      const Rows own = PixelsOf(store.region(i), 100, 100);
      for (int y = 0; y < 100; ++y)
        for (auto [a, b] : own[y])
          for (std::int64_t x = a; x <= b; ++x) {
            if (taken[y][x]) continue;
            taken[y][x] = true;
            if (!want[y].empty() && want[y].back().second + 1 == x) want[y].back().second = x;
            else want[y].push_back({x, x});
          }
    }
    // pieces is indexed by region number, starting at 1.
    const std::string& d = pieces[i].path;
    EXPECT_EQ(FillOf(d, 100, 100), want) << "region " << i << ": " << d;
    EXPECT_EQ(pieces[i].whole, c.whole[i - 1] == 'y') << "region " << i;
    EXPECT_EQ(d.empty(), c.empty[i - 1] == 'y') << "region " << i;
  }
}

// In zero_width_takes_no_pixel, a box with no width covers no column, so its piece is whole and
// empty, and region 2 stays whole. In overlap_outside_the_image_only, the shared area lies beyond
// the 100 by 100 image.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayPiecesTest,
    ::testing::Values(
        PieceCase{"apart", {Box(0, 0, 9, 9), Box(20, 0, 29, 9), Box(40, 0, 49, 9)}, {1, 2, 3}, "yyy", "nnn"},
        // Edges are inside: a shared border column goes to the front region.
        PieceCase{"sharing_a_border", {Box(0, 0, 10, 10), Box(10, 0, 20, 10)}, {1, 2}, "yn", "nn"},
        PieceCase{"side_by_side", {Box(0, 0, 10, 10), Box(11, 0, 20, 10)}, {1, 2}, "yy", "nn"},
        PieceCase{"back_one_hidden", {Box(0, 0, 30, 30), Box(5, 5, 10, 10)}, {1, 2}, "yn", "ny"},
        PieceCase{"front_inside_back", {Box(5, 5, 10, 10), Box(0, 0, 30, 30)}, {1, 2}, "yn", "nn"},
        PieceCase{"chain", {Box(0, 0, 20, 20), Box(15, 0, 40, 20), Box(35, 0, 60, 20)}, {1, 2, 3}, "ynn", "nnn"},
        // Region 2 lies wholly outside the image: no pixel, though nothing covers it.
        PieceCase{"overlap_outside_the_image_only", {Box(90, 90, 150, 150), Box(120, 120, 160, 160)}, {1, 2},
                  "yy", "ny"},
        PieceCase{"dead_areas_take_pixels", {Box(0, 0, 20, 20, ""), Box(10, 10, 30, 30)}, {1, 2}, "yn", "nn"},
        PieceCase{"zero_width_takes_no_pixel", {Box(5, 0, 5, 20), Box(0, 0, 10, 10)}, {1, 2}, "yy", "yn"},
        PieceCase{"kind_without_shape_left_out", {NoShape(), Box(0, 0, 10, 10)}, {2}, "yy", "yn"},
        PieceCase{"circle_cuts_a_polygon", {test::Circle(300, 300, 600, 600, "c.htm"), Star()}, {1, 2}, "yn", "nn"},
        // The star's even-odd centre lets the region behind through, in two pieces.
        PieceCase{"star_over_a_bar", {Star(), Box(0, 45, 99, 47)}, {1, 2}, "yn", "nn"}),
    [](const auto& info) { return std::string(info.param.name); });

// Region 1 is drawn whole, as a rect 21 pixels wide. Region 2 loses the 11 by 11 corner under
// region 1. Region 3 lies inside region 1 and keeps its link with an empty path. Links follow the
// style element in store order.
TEST(SvgOverlay, RegionsInStoreOrderEachWithItsPiece) {
  RegionStore store;
  AppendRegion(store, Box(0, 0, 20, 20, "a.htm"));
  AppendRegion(store, Box(10, 10, 30, 30, "b.htm"));
  AppendRegion(store, Box(2, 2, 5, 5, "c.htm"));
  ImagemapProperties p;
  p.map_name = "m";
  const std::string out = WriteSvgOverlay(store, p, "i.gif", PixelSize{50, 50});
  // 9 is the length of "</style>\n".
  const std::string links = out.substr(out.find("</style>\n") + 9);
  EXPECT_EQ(links,
            "<a href=\"a.htm\" aria-label=\"A\"><rect x=\"0\" y=\"0\" width=\"21\" height=\"21\"/></a>\n"
            "<a href=\"b.htm\" aria-label=\"B\"><path d=\"M21 10H31V31H10V21H21Z\"/></a>\n"
            "<a href=\"c.htm\" aria-label=\"C\"><path d=\"\"/></a>\n"
            "</svg>\n</span>\n");
}

TEST(SvgOverlay, RegionMarkup) {
  struct Case {
    const char* name;
    RegionRecord region;
    std::string line;
  };
  // A blank URL gives a bare <a> with no href, target, aria-label or title. Box(1, 2, 3, 4) covers
  // columns 1 to 3 and rows 2 to 4.
  RegionRecord dead = Box(1, 2, 3, 4, " \t");
  dead.alt = "never written";
  dead.title = "nor this";
  dead.target = "_blank";
  RegionRecord marked = Box(0, 0, 9, 9, " q.htm?a=1&b=\"2\" ");
  marked.target = "_top<";
  marked.alt = "Fish & <Chips>";
  // The title becomes an escaped <title> child inside the link rather than an attribute.
  marked.title = "\"quoted\" & <b>";
  // A circle of radius 1 centred at (11,11) is drawn as a path. The blank alt gives the derived
  // label, and the blank title gives no title element.
  RegionRecord derived = test::Circle(150, 150, 30, 30, "contact-us.htm");
  derived.alt = " ";
  derived.title = "\t";
  const Case cases[] = {
      {"dead_area", dead, R"(<a><rect x="1" y="2" width="3" height="3"/></a>)"},
      {"escaped", marked,
       R"(<a href="q.htm?a=1&amp;b=&quot;2&quot;" target="_top&lt;" aria-label="Fish &amp; &lt;Chips&gt;">)"
       R"(<title>&quot;quoted&quot; &amp; &lt;b&gt;</title><rect x="0" y="0" width="10" height="10"/></a>)"},
      {"derived_alt_blank_title", derived, R"(<a href="contact-us.htm" aria-label="Contact us"><path d="M11 10H12V11H13V12H12V13H11V12H10V11H11Z"/></a>)"},
      {"zero_width", Box(5, 5, 5, 9), R"(<a href="u.htm" aria-label="U"><path d=""/></a>)"},
  };
  for (const Case& c : cases) {
    RegionStore store;
    AppendRegion(store, c.region);
    ImagemapProperties p;
    p.map_name = "m";
    const std::string out = WriteSvgOverlay(store, p, "i.gif", PixelSize{50, 50});
    EXPECT_NE(out.find("\n" + c.line + "\n"), std::string::npos) << c.name << "\n" << out;
  }
}

// Attributes carried over from a page go on the region's link in their
// order; the region's own name wins over a carried aria-label, and a dead
// area leaves out those that belong to a link.
TEST(SvgOverlay, CarriedAttributesOnTheLink) {
  struct Case {
    const char* name;
    std::string url;
    HtmlAttributeList attributes;
    std::string line;
  };
  const Case cases[] = {
      {"in_page_order", "a.htm", {{"data-b", "<2>"}, {"id", "x"}, {"class", "s t"}},
       R"(<a href="a.htm" aria-label="A" data-b="&lt;2&gt;" id="x" class="s t"><rect x="0" y="0" width="10" height="10"/></a>)"},
      {"own_name_wins", "a.htm", {{"aria-label", "other"}, {"aria-describedby", "d"}},
       R"(<a href="a.htm" aria-label="A" aria-describedby="d"><rect x="0" y="0" width="10" height="10"/></a>)"},
      {"dead_area", "", {{"rel", "nofollow"}, {"id", "y"}},
       R"(<a id="y"><rect x="0" y="0" width="10" height="10"/></a>)"},
  };
  // The dead area keeps id but drops rel, which belongs to a link. Carried values are escaped like
  // the region's own.
  for (const Case& c : cases) {
    RegionRecord r = Box(0, 0, 9, 9, c.url);
    SetAreaAttributes(r, c.attributes);
    RegionStore store;
    AppendRegion(store, r);
    ImagemapProperties p;
    p.map_name = "m";
    const std::string out = WriteSvgOverlay(store, p, "i.gif", PixelSize{50, 50});
    EXPECT_NE(out.find("\n" + c.line + "\n"), std::string::npos) << c.name << "\n" << out;
  }
}

// The img src comes from img_src, cleaned, and not from the file name argument. Carried img
// attributes follow the style, in their order.
TEST(SvgOverlay, ThePictureAsThePageReferredToIt) {
  ImagemapProperties p;
  p.img_src = "images/sydney index.gif";
  p.img_attributes = {{"id", "hero"}, {"data-k", "v"}};
  const std::string out = WriteSvgOverlay(RegionStore(), p, "sydney index.gif", PixelSize{30, 20});
  EXPECT_NE(out.find("<img src=\"images/sydney%20index.gif\" alt=\"\" width=\"30\" height=\"20\" style=\"display: block; "
                     "max-width: 100%; height: auto\" id=\"hero\" data-k=\"v\">\n"),
            std::string::npos)
      << out;
}

// The legacy border, margin and alignment go on the wrapping span, and the img keeps only its
// fixed style. With no regions, the svg holds only its style rule. That rule keeps shapes
// transparent yet clickable by their fill, and shows a translucent fill and an unscaled stroke on
// hover or keyboard focus.
TEST(SvgOverlay, LegacyAttributesStyleTheSpanNeverTheImage) {
  ImagemapProperties p;
  p.map_name = "a b";
  p.img_alt_description = "A \"view\"";
  p.img_border_width = "2";
  p.img_vert_space = "3";
  p.img_alignment = "Middle";
  const std::string out = WriteSvgOverlay(RegionStore(), p, " my pic.png", PixelSize{30, 20});
  EXPECT_EQ(out,
            "<span class=\"zm-a_b\" style=\"position: relative; display: inline-block; max-width: 100%; border: 2px "
            "solid; margin: 3px 0px; vertical-align: middle\">\n"
            "<img src=\"my%20pic.png\" alt=\"A &quot;view&quot;\" width=\"30\" height=\"20\" style=\"display: block; "
            "max-width: 100%; height: auto\">\n"
            "<svg viewBox=\"0.5 0.5 30 20\" style=\"position: absolute; left: 0; top: 0; width: 100%; height: 100%\" "
            "aria-hidden=\"false\">\n"
            "<style>.zm-a_b a>*{fill:transparent;pointer-events:fill}.zm-a_b a:hover>*,.zm-a_b "
            "a:focus-visible>*{fill:rgb(255 255 0/.3);stroke:#000;stroke-width:2px;vector-effect:non-scaling-stroke}"
            "</style>\n"
            "</svg>\n</span>\n");
}

}  // namespace
}  // namespace zm
