// The checker, one minimal fixture per finding: a clean two-region map on a
// 200 x 200 image with exactly one thing changed, and every line it reports.
#include "core/check/imagemap_checker.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/compile/worked_example.h"

namespace zm {
namespace {

using test::Circle;
using test::Polygon;
using test::Rect;

// Pixel box x1..x2, y1..y2 as a rectangle region (15 twips a pixel).
RegionRecord Box(int x1, int y1, int x2, int y2, std::string url, std::string alt) {
  // Rect is given top, left, height, width here, so the y values go first; Box(10, 10, 60, 60)
  // covers 150..900 twips both ways.
  RegionRecord r = Rect(y1 * 15, x1 * 15, (y2 - y1) * 15, (x2 - x1) * 15, std::move(url));
  r.alt = std::move(alt);
  return r;
}

// One imagemap in the form CheckImagemap takes it; an empty size means the image size is unknown.
struct Map {
  RegionStore store;
  ImagemapProperties props;
  std::optional<PixelSize> size = PixelSize{200, 200};
};

// Two 50 × 50 px boxes far apart, each with URL and alt, plus a map name and image alt: the base
// that reports nothing, as the Clean case checks.
Map Clean() {
  Map m;
  m.props.map_name = "m";
  m.props.img_alt_description = "Picture";
  test::AppendRegion(m.store, Box(10, 10, 60, 60, "one.htm", "One"));
  test::AppendRegion(m.store, Box(100, 100, 150, 150, "two.htm", "Two"));
  return m;
}

// Formats every finding in report order into the exact lines a user sees, with f.zon as the file
// name.
std::vector<std::string> Lines(const Map& m) {
  CheckReport r = CheckImagemap(m.store, m.props, m.size);
  std::vector<std::string> out;
  for (const Finding& f : r.findings) out.push_back(FormatFinding("f.zon", f, m.store));
  return out;
}

// name becomes the test name through CaseName, change edits a clean map, and lines holds every
// expected line in order.
struct Case {
  const char* name;
  std::function<void(Map&)> change;
  std::vector<std::string> lines;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class CheckerRule : public ::testing::TestWithParam<Case> {};

// Each case must give exactly its own lines, so a rule that fires on the clean map fails every
// case.
TEST_P(CheckerRule, ReportsExactlyItsFinding) {
  Map m = Clean();
  GetParam().change(m);
  EXPECT_EQ(Lines(m), GetParam().lines);
}

const Case kCases[] = {
    {"Clean", [](Map&) {}, {}},
    {"E1_EmptyMapName", [](Map& m) { m.props.map_name = ""; }, {"f.zon: error E1: the map name is empty"}},
    {"E1_MapNameWithSpace",
     [](Map& m) { m.props.map_name = "my map"; },
     {"f.zon: error E1: the map name \"my map\" holds whitespace"}},
    {"E2_ZeroWidth",
     [](Map& m) { m.store.region(2).width = 7; },
     {"f.zon: region 2 (rectangle): error E2: zero width"}},
    {"E2_PolygonOfTwoVertices",
     [](Map& m) {
       // Only two vertices, at pixels 100, 100 and 150, 150: fewer than three, so E2.
       RegionRecord p = Polygon({{1500, 1500}, {2250, 2250}}, {0, 0}, "two.htm");
       p.alt = "Two";
       m.store.region(2) = p;
     },
     {"f.zon: region 2 (polygon): error E2: fewer than 3 distinct vertices"}},
    {"E3_OutsideTheImage",
     [](Map& m) { m.store.region(2) = Box(210, 100, 260, 150, "two.htm", "Two"); },
     {"f.zon: region 2 (rectangle): error E3: no pixel inside the image"}},
    {"E4_CompletelyCovered",
     [](Map& m) { m.store.region(2) = Box(20, 20, 50, 50, "two.htm", "Two"); },
     {"f.zon: region 2 (rectangle): error E4: completely covered by region 1 in front: no pointer can reach it"}},
    {"W1_NoAlt",
     [](Map& m) {
       // An alt of one space counts as none, and W1 names the alt derived from the URL, "Contact
       // us" from contact-us.htm.
       m.store.region(2).alt = " ";
       m.store.region(2).url = "/shop/contact-us.htm";
     },
     {"f.zon: region 2 (rectangle): warning W1: a URL but no alt; the HTML5 output uses \"Contact us\" derived "
      "from it"}},
    {"W2_SameAltOtherUrl",
     [](Map& m) { m.store.region(2).alt = "One"; },
     {"f.zon: region 2 (rectangle): warning W2: the same alt \"One\" as region 1, which links elsewhere"}},
    {"W2_NamesTheFirstInFrontLinkingElsewhere",
     [](Map& m) {
       // Region 2 now matches region 1 in alt and URL, which is fine; region 3 reuses the alt with
       // another URL and names region 1; region 4's " One" matches after its leading space and
       // names region 3, the first region in front whose URL differs from one.htm.
       m.store.region(2).alt = "One";
       m.store.region(2).url = "one.htm";
       test::AppendRegion(m.store, Box(10, 100, 60, 150, "three.htm", "One"));
       test::AppendRegion(m.store, Box(100, 10, 150, 60, "one.htm", " One"));
     },
     {"f.zon: region 3 (rectangle): warning W2: the same alt \"One\" as region 1, which links elsewhere",
      "f.zon: region 4 (rectangle): warning W2: the same alt \"One\" as region 3, which links elsewhere"}},
    {"W2_SameAltSameUrlIsFine",
     [](Map& m) {
       // The leading space in the URL is ignored when comparing, so same alt and same link give no
       // W2.
       m.store.region(2).alt = "One";
       m.store.region(2).url = " one.htm";
     },
     {}},
    {"W3_PartlyCovered",
     [](Map& m) { m.store.region(2) = Box(40, 40, 90, 90, "two.htm", "Two"); },
     {"f.zon: region 2 (rectangle): warning W3: partly covered by region 1 (clicks there go to 1)"}},
    {"W4_SmallTargetNearAnother",
     [](Map& m) { m.store.region(2) = Box(65, 20, 75, 30, "two.htm", "Two"); },
     {"f.zon: region 2 (rectangle): warning W4: target smaller than 24 \xC3\x97 24 px (10 \xC3\x97 10) with "
      "region 1 within 12 px of its centre"}},
    {"W4_SmallTargetAlone", [](Map& m) { m.store.region(2) = Box(150, 150, 160, 160, "two.htm", "Two"); }, {}},
    {"W5_DeadArea",
     [](Map& m) {
       // With URL and alt both empty only W5 appears, not W1.
       m.store.region(2).url = "";
       m.store.region(2).alt = "";
     },
     {"f.zon: region 2 (rectangle): warning W5: empty URL: a dead area that takes clicks and leads nowhere"}},
    {"W6_Spaces",
     [](Map& m) { m.store.region(2).url = " my page.htm "; },
     {"f.zon: region 2 (rectangle): warning W6: the URL holds spaces"}},
    // A compile refuses it, so the check fails.
    {"E5_ControlCharacter",
     [](Map& m) { m.store.region(2).url = "two\x01.htm"; },
     {"f.zon: region 2 (rectangle): error E5: the URL holds a control character (0x01)"}},
    {"E5_LineFeedInTheMapName",
     [](Map& m) { m.props.map_name = "shop\n"; },
     {"f.zon: error E1: the map name \"shop\n\" holds whitespace",
      "f.zon: error E5: the map name holds a line feed (0x0A)"}},
    {"W6_ControlCharacter",
     [](Map& m) { m.store.region(2).url = "two\x7F.htm"; },
     {"f.zon: region 2 (rectangle): warning W6: the URL holds control characters"}},
    {"W6_Javascript",
     [](Map& m) { m.store.region(2).url = "JavaScript:go()"; },
     {"f.zon: region 2 (rectangle): warning W6: a javascript: URL does nothing without scripts and is not a "
      "link"}},
    {"W7_NoImageAlt", [](Map& m) { m.props.img_alt_description = ""; }, {"f.zon: warning W7: the image has no alt"}},
    {"W8_DroppedAttribute",
     [](Map& m) {
       // Each bad attribute gives its own W8, HSPACE first.
       m.props.img_horz_space = "5px";
       m.props.img_alignment = "center";
     },
     {"f.zon: warning W8: HSPACE \"5px\" is not a whole number; it is left out of the HTML5 output",
      "f.zon: warning W8: ALIGN \"center\" is not a known alignment; it is left out of the HTML5 output"}},
    {"W9_SelfIntersecting",
     [](Map& m) {
       // In this order the edges cross, so the polygon overlaps itself.
       RegionRecord p = Polygon({{1500, 1500}, {2250, 2250}, {2250, 1500}, {1500, 2250}}, {0, 0}, "two.htm");
       p.alt = "Two";
       m.store.region(2) = p;
     },
     {"f.zon: region 2 (polygon): warning W9: self-intersecting polygon: the editor fills it by winding, browsers "
      "even-odd, so they differ where it overlaps itself"}},
    {"W10_PartlyOutside",
     [](Map& m) { m.store.region(2) = Box(180, 100, 230, 150, "two.htm", "Two"); },
     {"f.zon: region 2 (rectangle): warning W10: partly outside the image"}},
    {"W10_DrawnToTheEdgeIsInside", [](Map& m) { m.store.region(2) = Box(150, 150, 200, 200, "two.htm", "Two"); }, {}},
    {"N1_FrameTarget",
     [](Map& m) {
       // "_TOP" gives no note even in capitals; a plain name such as "main" gets N1.
       m.store.region(1).target = "_TOP";
       m.store.region(2).target = "main";
     },
     {"f.zon: region 2 (rectangle): note N1: target \"main\" names a frame; frames are obsolete"}},
    {"N2_DefaultUrl",
     [](Map& m) { m.props.default_URL = "index.htm"; },
     {"f.zon: note N2: a default URL is set; HTML has no place for it, so it is not written"}},
};

INSTANTIATE_TEST_SUITE_P(Checker, CheckerRule, ::testing::ValuesIn(kCases), CaseName);

// Alts on regions 1 and 2 leave region 3's missing alt as the one warning; here the image-wide N2
// comes before the region findings.
TEST(Checker, WorkedExample) {
  RegionStore store = test::WorkedExampleStore();
  store.region(1).alt = "Products";
  store.region(2).alt = "Contact us";
  store.region(2).title = "Opening hours";
  CheckReport r = CheckImagemap(store, test::WorkedExampleProps(), PixelSize{640, 480});
  std::vector<std::string> lines;
  for (const Finding& f : r.findings) lines.push_back(FormatFinding("shop.zon", f, store));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "shop.zon: note N2: a default URL is set; HTML has no place for it, so it is not written",
                       "shop.zon: region 2 (circle): note N1: target \"main\" names a frame; frames are obsolete",
                       "shop.zon: region 3 (polygon): warning W1: a URL but no alt; the HTML5 output uses \"Map\" "
                       "derived from it",
                   }));
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(r.warnings, 1);
  EXPECT_EQ(r.notes, 2);
  EXPECT_TRUE(r.overlaps.empty());
}

// The check of an output form holds the errors its compile is refused for.
TEST(Checker, ReportsTheCompileGateOfTheFormChecked) {
  Map m = Clean();
  // A double quote in a URL is no error for the Web form but E6 for Classic, so each form's check
  // holds its own compile gate.
  m.store.region(1).url = "one\".htm";
  const auto codes = [&m](OutputForm form) {
    std::vector<std::string> out;
    for (const Finding& f : CheckImagemap(m.store, m.props, m.size, form).findings)
      if (f.severity == Severity::Error) out.push_back(std::to_string(f.region) + f.code);
    return out;
  };
  EXPECT_EQ(codes(OutputForm::Web), std::vector<std::string>{});
  EXPECT_EQ(codes(OutputForm::Classic), std::vector<std::string>{"1E6"});
  // Cern refuses this circle as E7; Classic still reports only region 1's E6.
  m.store.region(2) = Circle(1500, -450, 600, 600, "two.htm");  // centred left of the picture
  m.store.region(2).alt = "Two";
  EXPECT_EQ(codes(OutputForm::Cern), (std::vector<std::string>{"1E6", "2E7"}));
  EXPECT_EQ(codes(OutputForm::Classic), std::vector<std::string>{"1E6"});
}

// The other regions a finding names, each as ":k", so 1 and 2 give ":1:2".
std::string RegionListOf(const Finding& f) {
  std::string s;
  for (int k : f.others) s += ":" + std::to_string(k);
  return s;
}

TEST(Checker, OverlapsGiveTheOrderToKeep) {
  Map m = Clean();
  // Region 3, 40..120 px, lies behind both clean boxes and region 4 covers the whole image behind
  // all. Overlaps come as front, back pairs sorted by the back region and then the front, and each
  // W3 names one covering region.
  test::AppendRegion(m.store, Box(40, 40, 120, 120, "three.htm", "Three"));  // under 1 and 2
  test::AppendRegion(m.store, Box(0, 0, 200, 200, "all.htm", "All"));
  CheckReport r = CheckImagemap(m.store, m.props, m.size);
  EXPECT_EQ(r.overlaps, (std::vector<OverlapPair>{{1, 3}, {2, 3}, {1, 4}, {2, 4}, {3, 4}}));
  // Region 3 is partly under 1 and 2; region 4 takes what is left.
  std::vector<std::string> codes;
  for (const Finding& f : r.findings) codes.push_back(std::to_string(f.region) + f.code + RegionListOf(f));
  EXPECT_EQ(codes, (std::vector<std::string>{"3W3:1", "3W3:2", "4W3:1", "4W3:2", "4W3:3"}));
}

TEST(Checker, WithoutImageSizeNothingIsSaidAboutTheEdges) {
  Map m = Clean();
  // With no size, boxes reaching left of x 0, and one wholly left of it, give neither E3 nor W10.
  m.size.reset();
  m.store.region(2) = Box(-30, 100, 20, 150, "two.htm", "Two");
  test::AppendRegion(m.store, Box(-90, 0, -40, 50, "three.htm", "Three"));
  EXPECT_TRUE(Lines(m).empty());
}

// Kind 7 is no known shape, so the region gets no finding at all, not even W5 for its empty URL.
TEST(Checker, RegionOfUnknownKindIsSkipped) {
  Map m = Clean();
  m.store.region(2).kind = 7;
  m.store.region(2).url = "";
  EXPECT_TRUE(Lines(m).empty());
}

}  // namespace
}  // namespace zm
