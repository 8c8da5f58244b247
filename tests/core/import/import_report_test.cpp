// What an import makes of each kind of input, and the report it gives:
// every skip and change is listed with its line.
#include <gtest/gtest.h>

#include "core/import/area_regions.h"
#include "core/import/importer.h"

namespace zm {
namespace {

// "rect 150,300,750,1500" style summaries of the regions, in order.
std::vector<std::string> Regions(const RegionStore& store) {
  std::vector<std::string> out;
  for (int i = 1; i <= store.count(); ++i) {
    const RegionRecord& r = store.region(i);
    std::string s = r.kind == kKindRectangle ? "rect" : r.kind == kKindCircle ? "circle" : "poly";
    s += " " + r.url;
    if (r.kind == kKindPolygon) {
      for (int j = 0; j <= r.last_vertex; ++j)
        s += (j == r.last_vertex ? " | " : " ") + std::to_string(r.vertices[j].x) + "," + std::to_string(r.vertices[j].y);
    } else {
      s += " " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
    }
    out.push_back(s);
  }
  return out;
}

struct Case {
  const char* name;
  ImportFormat format;
  std::string text;
  std::vector<std::string> regions;
  std::vector<std::string> report;  // the skipped and changed notes
  std::string default_url = {};
};

class Import : public ::testing::TestWithParam<Case> {};

TEST_P(Import, GivesTheRegionsAndReportsEverySkipAndChange) {
  const Case& c = GetParam();
  ImportSource source = ReadImportSource(c.text, c.format, "/maps/shop.v2.map");
  ASSERT_TRUE(source.ok()) << source.error;
  ImportedMap imported = BuildImportedMap(source, DefaultMapIndex(source.file));
  EXPECT_EQ(Regions(imported.document.store), c.regions);
  std::vector<std::string> report;
  for (const ImportNote& n : imported.notes)
    if (n.kind != NoteKind::Imported) report.push_back(NoteLine(n));
  EXPECT_EQ(report, c.report);
  EXPECT_EQ(imported.document.props.default_URL, c.default_url);
}

const std::string kHundredAreas = [] {
  std::string s = "<map name=m>\n";
  for (int i = 0; i < 102; ++i) s += "<area shape=rect href=a" + std::to_string(i) + " coords=0,0,1,1>\n";
  return s;
}();

INSTANTIATE_TEST_SUITE_P(
    Table, Import,
    ::testing::Values(
        Case{"HtmlShapesAndCoordinates", ImportFormat::Html,
             "<map name=m>\n"
             "<area shape=RECTANGLE coords='20,10 , 0,30' href=a>\n"
             "<area shape=circ coords=\"10.5,20,2.5\" href=b>\n"
             "<area shape=polygon coords=\"1,2,3,4,5,6,1,2\" href=c>\n"
             "<area shape=poly coords=\"1,2,3,4,5,6,7\" href=d>\n",
             {"rect a 0,150 300x300", "circle b 120,262 76x76", "poly c 15,30 45,60 75,90 | 75,90",
              "poly d 15,30 45,60 75,90 | 75,90"},
             {"line 5: changed: an odd number of coordinates; the last one was ignored"}},
        Case{"HtmlSkipsAndChanges", ImportFormat::Html,
             "<area href=early>\n"
             "<map name=m>\n"
             "<area coords=1,2,3,4 href=a>\n"
             "<area shape=star coords=1,2,3 href=b>\n"
             "<area shape=circle coords=5,5,-1 href=c>\n"
             "<area shape=poly coords=1,2,3,4 href=d>\n"
             "<area shape=rect coords=1,2,3,4,5 target=_blank>\n"
             "<area shape=rect coords=1,zz,3,4 href=e>\n"
             "<area shape=rect coords=0,0,200000000,1 href=f>\n"
             "<area shape=default href=home><area shape=default href=other><area shape=default>\n",
             {"rect a 15,30 30x30", "rect  15,30 30x30", "rect e 15,0 30x60"},
             {"line 1: skipped: an area outside every map",
              "line 3: changed: no shape given; read as a rectangle, as browsers do",
              "line 4: changed: unknown shape \"star\"; read as a rectangle, as browsers do",
              "line 4: skipped: a rectangle needs 4 numbers and has 3",
              "line 5: skipped: a circle with a negative radius",
              "line 6: skipped: a polygon needs at least 6 numbers and has 4",
              "line 7: changed: an area without a link; kept with an empty URL",
              "line 7: changed: numbers after the first 4 were ignored",
              "line 8: changed: the coordinate \"zz\" is not a number; read as 0",
              "line 9: skipped: it reaches beyond the largest image a project can hold",
              "line 10: skipped: a second default area (the first one wins in a browser)",
              "line 10: skipped: a default area without a link"},
             "home"},
        // Decoded "&quot;"s must not become markup in an output that writes
        // URLs as typed: links are taken as a browser follows them.
        Case{"HtmlLinksAsBrowsersFollowThem", ImportFormat::Html,
             "<map name=m>\n"
             "<area coords=0,0,1,1 shape=rect href=\"x&quot; onmouseover=&quot;alert(document.cookie)\">\n"
             "<area coords=0,0,1,1 shape=rect href=' a b.htm '>\n"
             "<area coords=0,0,1,1 shape=rect href=\"&lt;b&gt;\">\n"
             "<area shape=default href=\"home page.htm\">\n",
             {"rect x%22%20onmouseover=%22alert(document.cookie) 0,0 15x15", "rect a%20b.htm 0,0 15x15",
              "rect %3Cb%3E 0,0 15x15"},
             {"line 2: changed: the link \"x\" onmouseover=\"alert(document.cookie)\" became "
              "\"x%22%20onmouseover=%22alert(document.coo...\", as a browser follows it",
              "line 3: changed: the link \" a b.htm \" became \"a%20b.htm\", as a browser follows it",
              "line 4: changed: the link \"<b>\" became \"%3Cb%3E\", as a browser follows it",
              "line 5: changed: the link \"home page.htm\" became \"home%20page.htm\", as a browser follows it"},
             "home%20page.htm"},
        Case{"HtmlPastAHundredRegionsKeepsEveryArea", ImportFormat::Html, kHundredAreas,
             [] {
               std::vector<std::string> v;
               for (int i = 0; i < 102; ++i) v.push_back("rect a" + std::to_string(i) + " 0,0 15x15");
               return v;
             }(),
             {}},
        Case{"HtmlPolygonOfMoreThanAHundredVerticesIsKept", ImportFormat::Html,
             "<map name=m><area shape=poly href=p coords=\"" + [] {
               std::string s;
               for (int i = 0; i < 101; ++i) s += std::to_string(i) + "," + std::to_string(i % 2) + ",";
               return s;
             }() + "\">",
             {[] {
               std::string s = "poly p";
               for (int i = 0; i < 101; ++i) s += " " + std::to_string(i * 15) + "," + std::to_string(i % 2 * 15);
               return s + " | 1500,0";
             }()},
             {}},
        Case{"NcsaLines", ImportFormat::Ncsa,
             "#$-- credit --\n"
             "\n"
             "default  index.htm\n"
             "RECTANGLE  a.htm  20,10 0,30\n"
             "circle  b.htm  10,10 13,14\n"
             "poly c.htm \"Menu\" 1,2 3,4 5,6 1,2\n"
             "rect 1,2 3,4\n"
             "rect  d.htm  1, 2 3 ,4\n"
             "point  e.htm  5,5\n"
             "base  http://x/\n"
             "oval  f.htm 1,2 3,4\n"
             "circle  g.htm  1,2\n"
             "poly  h.htm  1,2 3,4 5,6 7\n"
             "rect  i.htm  1,2 3,4 5,6 x,7,8\n"
             "default  later.htm\n",
             {"rect a.htm 0,150 300x300", "circle b.htm 75,75 150x150", "poly c.htm 15,30 45,60 75,90 | 75,90",
              "rect  15,30 30x30", "rect d.htm 15,30 30x30", "poly h.htm 15,30 45,60 75,90 | 75,90",
              "rect i.htm 15,30 30x30"},
             {"line 6: changed: the menu text \"Menu\" has no place in a region and was left out",
              "line 7: changed: a region line without a URL; kept with an empty URL",
              "line 9: skipped: a point line (the nearest-point rule has no region)",
              "line 10: skipped: a base line (URLs are kept as written)",
              "line 11: skipped: an unknown keyword \"oval\"",
              "line 12: skipped: a circle with too few numbers (2)",
              "line 13: changed: an odd number of coordinates; the last one was ignored",
              "line 14: changed: the text \"x\" is not a coordinate and was ignored",
              "line 14: changed: numbers after the 4 a rectangle needs were ignored",
              "line 15: changed: a later default line replaces the one on line 3"},
             "later.htm"},
        Case{"CernLines", ImportFormat::Cern,
             "default  index.htm\r\n"
             "rect  (20, 10) (0,30)  a.htm\r\n"
             "circ  (130, 130)  30  b.htm\r\n"
             "polygon (1,2)(3,4) (5,6) (1,2)  c.htm\r\n"
             "rect  (1, 2) (3, 4)  \r\n"
             "circle (1,2) d.htm\r\n"
             "rect (1,2 e.htm\r\n"
             "rect (1,2,3) (3,4) f.htm\r\n"
             "poly (1,2) (3,4) g.htm\r\n"
             "rect (1,2) (3,4) h.htm more\r\n"
             "square (1,2) i.htm\r\n",
             {"rect a.htm 0,150 300x300", "circle b.htm 1500,1500 900x900", "poly c.htm 15,30 45,60 75,90 | 75,90",
              "rect  15,30 30x30", "rect h.htm 15,30 30x30"},
             {"line 5: changed: a region line without a URL; kept with an empty URL",
              "line 6: skipped: a circle without its radius",
              "line 7: skipped: a point without its closing parenthesis",
              "line 8: skipped: the point \"(1,2,3)\" is not two numbers",
              "line 9: skipped: a polygon with too few numbers (4)",
              "line 10: changed: the text \"more\" after the URL was ignored",
              "line 11: skipped: an unknown keyword \"square\""},
             "index.htm"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(Import, MapFilesAreNamedAfterTheFileAndReadAsUtf8OrWindows1252) {
  ImportSource utf8 = ReadImportSource("default caf\xC3\xA9.htm\n", ImportFormat::Auto, "/maps/shop.v2.map");
  EXPECT_EQ(utf8.format, ImportFormat::Ncsa);
  ImportedMap m = BuildImportedMap(utf8, 0);
  EXPECT_EQ(m.document.props.map_name, "shop");
  EXPECT_EQ(m.document.props.default_URL, "caf\xC3\xA9.htm");
  ImportSource ansi = ReadImportSource("default caf\xE9.htm\n", ImportFormat::Ncsa, "x.map");
  EXPECT_EQ(BuildImportedMap(ansi, 0).document.props.default_URL, "caf\xC3\xA9.htm");
}

TEST(Import, TheImageThatShowsTheMapGivesItsNameAndAttributes) {
  ImportSource s = ReadImportSource(
      "<img src=other.gif usemap=#x alt=no><map name=shop><area shape=rect href=a title=T alt=A target=main coords=1,2,3,4>"
      "</map>\n<img src=\"pics/shop.gif\" usemap=\"#shop\" alt=\"Our shop\" hspace=5 border=2 align=left "
      "width=640 height=480>",
      ImportFormat::Html, "page.html");
  ASSERT_TRUE(s.ok());
  ImportedMap m = BuildImportedMap(s, DefaultMapIndex(s.file));
  const ImagemapProperties& p = m.document.props;
  EXPECT_EQ(p.map_name, "shop");
  EXPECT_EQ(m.document.image_path, "shop.gif");
  EXPECT_EQ(p.img_alt_description, "Our shop");
  EXPECT_EQ(p.img_horz_space, "5");
  EXPECT_EQ(p.img_vert_space, "");
  EXPECT_EQ(p.img_border_width, "2");
  EXPECT_EQ(p.img_alignment, "left");
  EXPECT_EQ(p.img_width, "640");
  EXPECT_EQ(p.img_height, "480");
  const RegionRecord& r = m.document.store.region(1);
  EXPECT_EQ(r.target, "main");
  EXPECT_EQ(r.alt, "A");
  EXPECT_EQ(r.title, "T");
  std::vector<std::string> lines;
  for (const ImportNote& n : m.notes) lines.push_back(NoteLine(n));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "line 1: imported: the map shop (1 area)", "line 1: imported: rectangle as region 1",
                       "line 2: imported: the image \"shop.gif\" and its attributes (alt, border, hspace, vspace, align)"}));
}

// The count names every <area>, and the report says which one gave the
// default URL rather than a region.
TEST(Import, TheMapCountsEveryAreaAndNamesTheDefaultOne) {
  ImportSource s = ReadImportSource(
      "<map name=shop>\n"
      "<area shape=rect coords=0,0,1,1 href=a><area shape=rect coords=0,0,1,1 href=b>\n"
      "<area shape=default href=home.htm>\n"
      "<area shape=rect coords=0,0,1,1 href=c><area shape=rect coords=0,0,1,1 href=d></map>",
      ImportFormat::Html, "page.html");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(MapChoiceLabel(s.file.maps[0]), "shop (5 areas)");
  ImportedMap m = BuildImportedMap(s, 0);
  EXPECT_EQ(m.document.store.count(), 4);
  std::vector<std::string> lines;
  for (const ImportNote& n : m.notes)
    if (n.text.find("region") == std::string::npos) lines.push_back(NoteLine(n));
  EXPECT_EQ(lines, (std::vector<std::string>{"line 1: imported: the map shop (5 areas)",
                                             "line 3: imported: the default area's link \"home.htm\" became the "
                                             "default URL"}));
}

// A huge file neither floods the report nor holds every area in memory.
TEST(Import, HugeFilesKeepTheReportShort) {
  std::string page = "<map name=m>\n";
  for (int i = 0; i < 20000; ++i) page += "<area shape=rect coords=0,0,1,1 href=a>\n";
  page += "<img usemap=#m src=x.gif";
  for (int i = 0; i < 100000; ++i) page += " a" + std::to_string(i) + "=1";
  page += ">";
  ImportSource s = ReadImportSource(page, ImportFormat::Html, "big.html");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.file.maps[0].areas.size(), kMaxSourceAreas);
  ImportedMap m = BuildImportedMap(s, 0);
  EXPECT_EQ(m.document.store.count(), kMaxRegions);
  EXPECT_EQ(m.document.image_path, "x.gif");
  EXPECT_LT(m.notes.size(), 3 * kMaxNotes);
  std::size_t cut = 0;
  for (const ImportNote& n : m.notes) cut += n.text == "more notes from here on are not listed";
  EXPECT_EQ(cut, 2u) << "the parser's and the converter's lists are both cut";
}

TEST(Import, FilesWithoutAMapAreRefused) {
  EXPECT_EQ(ReadImportSource("<p>no map</p>", ImportFormat::Auto, "a.html").error, "the page holds no <map>");
  EXPECT_EQ(ReadImportSource("GIF89a", ImportFormat::Auto, "a.gif").error,
            "it is neither an HTML page with a map nor an NCSA or CERN map file");
}

// t(v) = 15 v, halves to even; rectangles order their corners; a circle's
// box is 2 t(r) wide; a polygon finishes on a copy of its last vertex.
TEST(PixelsToTwips, HalvesGoToEven) {
  EXPECT_EQ(PixelToTwips(10), 150);
  EXPECT_EQ(PixelToTwips(0.1), 2);   // 1.5 -> 2
  EXPECT_EQ(PixelToTwips(0.5), 8);   // 7.5 -> 8
  EXPECT_EQ(PixelToTwips(1.7), 26);  // 25.5 -> 26
  EXPECT_EQ(PixelToTwips(-0.1), -2);
  EXPECT_EQ(PixelToTwips(2184.4), 32766);
  EXPECT_EQ(PixelToTwips(1e10), std::nullopt);
}

}  // namespace
}  // namespace zm
