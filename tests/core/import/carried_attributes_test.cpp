// What an import carries over from a page's areas and picture, what it
// reports instead, and what the HTML5 output writes back.
#include <gtest/gtest.h>

#include "core/compile/client_writer.h"
#include "core/compile/html5_writer.h"
#include "core/document/carried_attributes.h"
#include "core/import/importer.h"

namespace zm {
namespace {

// Reads the page as HTML under the name page.html and builds the map that DefaultMapIndex picks.
// EXPECT_TRUE is used because gtest's fatal ASSERT macros can only be used in functions returning
// void.
ImportedMap Import(const std::string& page) {
  ImportSource source = ReadImportSource(page, ImportFormat::Html, "page.html");
  EXPECT_TRUE(source.ok()) << source.error;
  return BuildImportedMap(source, DefaultMapIndex(source.file));
}

// Formats every note except Imported ones with NoteLine. An empty result therefore means nothing
// was skipped or changed.
std::vector<std::string> Report(const ImportedMap& m) {
  std::vector<std::string> out;
  for (const ImportNote& n : m.notes)
    if (n.kind != NoteKind::Imported) out.push_back(NoteLine(n));
  return out;
}

struct Carried {
  const char* name;
  // The attribute text placed on the area, for example a bare name or a quoted value.
  std::string attribute;  // as written on the area
  HtmlAttributeList kept;
  std::string written;  // on the HTML5 area
};

class AreaAttribute : public ::testing::TestWithParam<Carried> {};

// Adds the attribute to a single rectangle area that already has alt=a. The test checks the kept
// attribute list, that there is no report, and that HTML5 output writes the attribute right after
// alt and before the tag's closing ">".
TEST_P(AreaAttribute, IsKeptAndWrittenBack) {
  const Carried& c = GetParam();
  ImportedMap m = Import("<img src=x.gif usemap=#m>\n<map name=m>\n<area shape=rect coords=0,0,10,10 href=a.html alt=a " +
                         c.attribute + ">\n</map>\n");
  ASSERT_EQ(m.document.store.count(), 1);
  EXPECT_EQ(AreaAttributes(m.document.store.region(1)), c.kept);
  // gtest evaluates the streamed message only when the expectation fails, so `Report(m)[0]` is
  // read only when the report is non-empty.
  EXPECT_TRUE(Report(m).empty()) << Report(m)[0];
  std::string html = WriteHtml5(m.document.store, m.document.props, "x.gif", std::nullopt);
  EXPECT_NE(html.find(" alt=\"a\"" + c.written + ">"), std::string::npos) << html;
}

// Download is a bare attribute: it is kept with an empty value and written as download="".
// DataEscaped decodes a character reference on import and escapes the quote and angle brackets
// again on output. PageOrder shows that attributes keep the order they had on the page rather than
// being sorted.
INSTANTIATE_TEST_SUITE_P(
    EachCarried, AreaAttribute,
    ::testing::Values(Carried{"Id", "id=north", {{"id", "north"}}, " id=\"north\""},
                      Carried{"Class", "class='a b'", {{"class", "a b"}}, " class=\"a b\""},
                      Carried{"Lang", "lang=de", {{"lang", "de"}}, " lang=\"de\""},
                      Carried{"Dir", "dir=rtl", {{"dir", "rtl"}}, " dir=\"rtl\""},
                      Carried{"Rel", "rel=nofollow", {{"rel", "nofollow"}}, " rel=\"nofollow\""},
                      Carried{"Download", "download", {{"download", ""}}, " download=\"\""},
                      Carried{"Hreflang", "hreflang=en", {{"hreflang", "en"}}, " hreflang=\"en\""},
                      Carried{"Referrerpolicy", "referrerpolicy=no-referrer", {{"referrerpolicy", "no-referrer"}},
                              " referrerpolicy=\"no-referrer\""},
                      Carried{"Aria", "aria-describedby=d1", {{"aria-describedby", "d1"}}, " aria-describedby=\"d1\""},
                      Carried{"DataEscaped", "data-tip='a&quot;<b>'", {{"data-tip", "a\"<b>"}},
                              " data-tip=\"a&quot;&lt;b&gt;\""},
                      Carried{"PageOrder", "data-b=2 id=x data-a=1", {{"data-b", "2"}, {"id", "x"}, {"data-a", "1"}},
                              " data-b=\"2\" id=\"x\" data-a=\"1\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct NotCarried {
  const char* name;
  std::string page;
  // The single report line expected, as NoteLine formats it.
  std::string line;
};

class ReportLine : public ::testing::TestWithParam<NotCarried> {};

// Each page must give exactly one report line. If there are more, the first one is printed.
TEST_P(ReportLine, NamesWhatIsNotCarried) {
  std::vector<std::string> report = Report(Import(GetParam().page));
  ASSERT_EQ(report.size(), 1u) << (report.empty() ? "" : report[0]);
  EXPECT_EQ(report[0], GetParam().line);
}

// The img carries 52 unknown attributes. The first 50 are reported one by one (report[49] is x49),
// and one further line counts the remaining 2, giving 51 lines.
TEST(ReportLines, OneTagListsFiftyAttributesThenCountsTheRest) {
  std::string page = "<img src=x.gif usemap=#m";
  for (int i = 0; i < 52; ++i) page += " x" + std::to_string(i);
  std::vector<std::string> report = Report(Import(page + ">\n<map name=m></map>"));
  ASSERT_EQ(report.size(), 51u);
  EXPECT_EQ(report[49], "line 1: skipped: x49 is not carried over");
  EXPECT_EQ(report[50], "line 1: skipped: 2 more attributes are not carried over");
}

const std::string kImg = "<img src=x.gif usemap=#m>\n";
const std::string kArea = "<area shape=rect coords=0,0,10,10 href=a.html alt=a";

// Event handlers, style, srcset and sizes get an added hint, and other attributes get the bare
// sentence. Alt on a default area is reported as skipped. Tabs and line breaks in a link are
// removed and reported as "changed", not "skipped".
INSTANTIATE_TEST_SUITE_P(
    EachNotCarried, ReportLine,
    ::testing::Values(
        NotCarried{"AreaHandler", kImg + "<map name=m>\n" + kArea + " onmouseover=\"f()\">\n</map>",
                   "line 3: skipped: onmouseover is not carried over; add scripts in your page"},
        NotCarried{"AreaStyle", kImg + "<map name=m>\n" + kArea + " style=\"cursor:help\">\n</map>",
                   "line 3: skipped: style is not carried over; put the style in your style sheet"},
        NotCarried{"AreaOther", kImg + "<map name=m>\n" + kArea + " tabindex=2>\n</map>",
                   "line 3: skipped: tabindex is not carried over"},
        NotCarried{"DefaultAreaAlt", kImg + "<map name=m>\n<area shape=default href=b.html alt=Else>\n</map>",
                   "line 3: skipped: alt is not carried over"},
        NotCarried{"MapClass", kImg + "<map name=m class=big>\n</map>", "line 2: skipped: class is not carried over"},
        NotCarried{"PictureSrcset", "<img src=x.gif srcset='x2.gif 2x' usemap=#m>\n<map name=m></map>",
                   "line 1: skipped: srcset is not carried over; the outputs name one picture"},
        NotCarried{"PictureSizes", "<img src=x.gif sizes=50vw usemap=#m>\n<map name=m></map>",
                   "line 1: skipped: sizes is not carried over; the outputs name one picture"},
        NotCarried{"PictureHandler", "<img src=x.gif onload=f() usemap=#m>\n<map name=m></map>",
                   "line 1: skipped: onload is not carried over; add scripts in your page"},
        NotCarried{"WrappedHref",
                   kImg + "<map name=m>\n<area shape=rect coords=0,0,1,1 alt=a href=\"/shop/\n\tnorth.html\">\n</map>",
                   "line 3: changed: the link \"/shop/north.html\" had tabs or line breaks inside; removed, as browsers do"}),
    [](const auto& info) { return std::string(info.param.name); });

// The src has spaces around it. image_path keeps only the file name, while img_src keeps the
// trimmed page reference with its folder. HTML5 output writes that reference, an empty alt because
// the img has none, and the carried attributes in page order.
TEST(PictureImport, KeepsThePageReferenceAndCarriedAttributes) {
  ImportedMap m = Import(
      "<img src=\" images/sydney-index.gif \" usemap=#m id=hero class=wide loading=lazy decoding=async data-k=v>\n"
      "<map name=m><area shape=rect coords=0,0,10,10 href=a.html alt=a></map>");
  EXPECT_EQ(m.document.image_path, "sydney-index.gif");
  EXPECT_EQ(m.document.props.img_src, "images/sydney-index.gif");
  EXPECT_EQ(m.document.props.img_attributes,
            (HtmlAttributeList{{"id", "hero"}, {"class", "wide"}, {"loading", "lazy"}, {"decoding", "async"}, {"data-k", "v"}}));
  EXPECT_TRUE(Report(m).empty());
  std::string html = WriteHtml5(m.document.store, m.document.props, "sydney-index.gif", std::nullopt);
  EXPECT_EQ(html.substr(0, html.find('\n')),
            "<img src=\"images/sydney-index.gif\" alt=\"\" usemap=\"#m\" id=\"hero\" class=\"wide\" loading=\"lazy\" "
            "decoding=\"async\" data-k=\"v\">");
  // The classic output keeps its rule: the file name only.
  EXPECT_NE(WriteClientSide(m.document.store, m.document.props, "sydney-index.gif").text.find("SRC=\"sydney-index.gif\""),
            std::string::npos);
}

// When src is a bare file name, img_src stays empty.
TEST(PictureImport, AFileNameAloneIsNoPageReference) {
  ImportedMap m = Import("<img src=x.gif usemap=#m>\n<map name=m></map>");
  EXPECT_EQ(m.document.props.img_src, "");
}

}  // namespace
}  // namespace zm
