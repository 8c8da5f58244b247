// The HTML side of import: tokenizer, character references, number lists,
// encodings and which map a page shows.
#include <gtest/gtest.h>

#include "core/import/html_maps.h"
#include "core/import/html_tokenizer.h"
#include "core/import/importer.h"
#include "core/import/text_decode.h"

namespace zm {
namespace {

// "name attr=value attr=value" per start tag, "/name" per end tag.
std::vector<std::string> Tags(std::string_view html) {
  std::vector<std::string> out;
  TokenizeHtml(html, [&](const HtmlTag& t) {
    // The line is where the tag starts, not where it ends. Values are joined with no quotes, so a
    // bare attribute shows as "name=".
    std::string s = (t.end ? "/" : "") + t.name + "@" + std::to_string(t.line);
    for (const HtmlAttribute& a : t.attributes) s += " " + a.name + "=" + a.value;
    out.push_back(s);
  });
  return out;
}

struct TokenCase {
  const char* name;
  std::string html;
  std::vector<std::string> tags;
};

class Tokenizer : public ::testing::TestWithParam<TokenCase> {};

// The whole list is compared, so an extra, missing or reordered tag fails.
TEST_P(Tokenizer, FindsTagsAsBrowsersDo) { EXPECT_EQ(Tags(GetParam().html), GetParam().tags); }

// Tag and attribute names are lowercased, while values keep their case. A repeated attribute keeps
// its first value, whatever the case of its name. A slash at the end of an unquoted value stays in
// the value, but a separate "/" before ">" does not. "<!-->" and "<!--->" close at once, and "<?"
// runs to the next ">". Script and style content ends only at its own end tag, matched without
// regard to case even with a space before ">".
INSTANTIATE_TEST_SUITE_P(
    Table, Tokenizer,
    ::testing::Values(
        TokenCase{"QuotedBareAndEmptyAttributes", R"(<AREA Shape=RECT coords="1, 2" href='a b.htm' nohref>)",
                  {"area@1 shape=RECT coords=1, 2 href=a b.htm nohref="}},
        TokenCase{"FirstOccurrenceWins", "<area href=a HREF=b>", {"area@1 href=a"}},
        TokenCase{"SelfClosingAndSlashesInValues", "<area href=a/b.htm/><img src=x.gif />",
                  {"area@1 href=a/b.htm/", "img@1 src=x.gif"}},
        TokenCase{"CommentsAndDoctypeAreSkipped",
                  "<!DOCTYPE html><!-- <map name=x> -->\n<!--> <map name=y>\n<!---><?php <area> ?><map name=z>",
                  {"map@2 name=y", "map@3 name=z"}},
        TokenCase{"UnclosedCommentRunsToTheEnd", "<map name=a><!-- <area href=x>", {"map@1 name=a"}},
        TokenCase{"ScriptAndStyleContentIsText",
                  "<script>if (a<b) document.write('<area href=x>')</script >\n<style><area></style><area href=y>",
                  {"script@1", "/script@1", "style@2", "/style@2", "area@2 href=y"}},
        TokenCase{"RawTextEndsOnlyAtItsOwnEndTag", "<script>'</scripts>'</SCRIPT><map>",
                  {"script@1", "/script@1", "map@1"}},
        TokenCase{"TagCutShortIsDropped", "<map name=a><area href=\"x", {"map@1 name=a"}},
        TokenCase{"LoneLessThanIsText", "a < b <3 </ > <map>", {"map@1"}},
        TokenCase{"LinesCountedAtTheTagStart", "\n\n<map\nname=a\n>\n<area>", {"map@3 name=a", "area@6"}},
        TokenCase{"SpacesAroundEquals", "<area href = \"a\" alt= b>", {"area@1 href=a alt=b"}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

struct RefCase {
  const char* name;
  std::string in, out;
};

class CharacterReferences : public ::testing::TestWithParam<RefCase> {};

// Decoding runs on attribute values, where a legacy name without a semicolon stays as text if a
// letter, digit or "=" follows it.
TEST_P(CharacterReferences, DecodeInAttributeValues) { EXPECT_EQ(DecodeCharacterReferences(GetParam().in), GetParam().out); }

// Named references need the semicolon unless they are legacy names. Numeric references in the 128
// to 159 range go through the Windows-1252 table, but &#129;, which has no entry there, keeps its
// own code point. Zero, surrogates, values past the Unicode range and overflowing numbers each
// become one U+FFFD. Malformed or unknown references stay as written.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterReferences,
    ::testing::Values(RefCase{"Named", "a&amp;b&lt;&gt;&quot;&apos;&eacute;", "a&b<>\"'\xC3\xA9"},
                      RefCase{"LegacyWithoutSemicolon", "&amp &copy x&lt b&ltc", "& \xC2\xA9 x< b&ltc"},
                      RefCase{"QueryStringsStayText", "?a=1&copy=2&ampx=3&lang=en", "?a=1&copy=2&ampx=3&lang=en"},
                      RefCase{"SemicolonOnlyNames", "&hellip; &hellip", "\xE2\x80\xA6 &hellip"},
                      RefCase{"Numeric", "&#65;&#x42;&#X43&#x1F600;", "ABC\xF0\x9F\x98\x80"},
                      RefCase{"NumericWindows1252Range", "&#128;&#150;&#129;", "\xE2\x82\xAC\xE2\x80\x93\xC2\x81"},
                      RefCase{"NumericOutOfRange", "&#0;&#xD800;&#1114112;&#99999999999999999999;",
                              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                      RefCase{"NotReferences", "&#; &#x; & &unknown; &", "&#; &#x; & &unknown; &"}),
    [](const ::testing::TestParamInfo<RefCase>& info) { return std::string(info.param.name); });

// Commas, semicolons and whitespace separate numbers, and empty fields are skipped. Text after a
// number is ignored, so "4px" gives 4 and "7e" gives 7. A field that starts with no number, or
// that overflows as 1e999 does, gives 0 and is also added to the bad list. The bad list argument
// can be left out.
TEST(NumberList, FollowsHtmlsRulesForListsOfNumbers) {
  std::vector<std::string> bad;
  EXPECT_EQ(ParseNumberList(" 10, 20;30\t40 ,,5", &bad), (std::vector<double>{10, 20, 30, 40, 5}));
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(ParseNumberList("1.5,-2,.5,-.5,+3,4px,1e2,2.,7e", &bad),
            (std::vector<double>{1.5, -2, 0.5, -0.5, 3, 4, 100, 2, 7}));
  EXPECT_TRUE(bad.empty());
  EXPECT_EQ(ParseNumberList("x,1,-,.,1e999", &bad), (std::vector<double>{0, 1, 0, 0, 0}));
  EXPECT_EQ(bad, (std::vector<std::string>{"x", "-", ".", "1e999"}));
  EXPECT_EQ(ParseNumberList(""), std::vector<double>{});
}

// Overlong forms, surrogates, code points past U+10FFFF and lone single-byte characters all make
// the text invalid.
TEST(Encoding, StrictUtf8) {
  EXPECT_TRUE(IsValidUtf8("plain \xC3\xA9 \xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
  EXPECT_FALSE(IsValidUtf8("caf\xE9"));
}

struct DecodeCase {
  const char* name;
  std::string bytes;
  std::string text;
  const char* encoding;
  // A case expects at most one note.
  std::string note;  // NoteLine of the one note, or empty
};

class HtmlDecoding : public ::testing::TestWithParam<DecodeCase> {};

// Only the end of the decoded text is compared, because text such as a meta tag may come before
// the part under test.
TEST_P(HtmlDecoding, ByBomMetaOrContent) {
  ImportNotes notes;
  DecodedText d = DecodeHtml(GetParam().bytes, notes);
  EXPECT_EQ(d.encoding, GetParam().encoding);
  EXPECT_EQ(d.text.substr(d.text.size() - GetParam().text.size()), GetParam().text);
  if (GetParam().note.empty()) {
    EXPECT_TRUE(notes.empty());
  } else {
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(NoteLine(notes[0]), GetParam().note);
  }
}

// The order of precedence is: a byte order mark, then a meta charset or http-equiv in the first
// 1024 bytes outside comments, then valid UTF-8, then Windows-1252. ISO-8859-1 is read as
// Windows-1252. An unread charset falls back to Windows-1252 with a note. Bytes that are not valid
// in a page declared UTF-8 become U+FFFD, also with a note. In
// MetaPastTheFirst1024BytesIsNotLookedAt the meta starts at byte 1024 and so is not seen.
INSTANTIATE_TEST_SUITE_P(
    Table, HtmlDecoding,
    ::testing::Values(
        DecodeCase{"Utf8Bom", "\xEF\xBB\xBF<p>\xC3\xA9", "<p>\xC3\xA9", "UTF-8", ""},
        DecodeCase{"Utf16LittleEndianBom", std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "<p>\xC3\xA9", "UTF-16LE", ""},
        DecodeCase{"Utf16BigEndianSurrogates", std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), "a\xF0\x9F\x98\x80",
                   "UTF-16BE", ""},
        DecodeCase{"MetaCharsetWins", "<meta charset=\"windows-1252\">\xC3\xA9", "\xC3\x83\xC2\xA9", "Windows-1252", ""},
        DecodeCase{"HttpEquivContentType",
                   "<meta http-equiv=Content-Type content='text/html; charset=ISO-8859-1'>\xE9", "\xC3\xA9",
                   "Windows-1252", ""},
        DecodeCase{"DeclaredUtf8WithOtherBytes", "<meta charset=utf-8>\n\xE9", "\xEF\xBF\xBD", "UTF-8",
                   "line 1: changed: the page declares UTF-8 but holds other bytes; they were read as U+FFFD"},
        DecodeCase{"UnsupportedCharset", "\n<meta charset=shift_jis>\xE9", "\xC3\xA9", "Windows-1252",
                   "line 2: changed: the page declares the charset \"shift_jis\", which is not read here; it was "
                   "read as Windows-1252"},
        DecodeCase{"MetaPastTheFirst1024BytesIsNotLookedAt",
                   std::string(1024, ' ') + "<meta charset=windows-1252>\xC3\xA9", "\xC3\xA9", "UTF-8", ""},
        DecodeCase{"MetaInACommentIsNotLookedAt", "<!-- <meta charset=windows-1252> -->\xC3\xA9", "\xC3\xA9", "UTF-8",
                   ""},
        DecodeCase{"ValidUtf8", "<p>\xC3\xA9", "<p>\xC3\xA9", "UTF-8", ""},
        DecodeCase{"OtherwiseWindows1252", "<p>\x80\xE9", "<p>\xE2\x82\xAC\xC3\xA9", "Windows-1252", ""}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

// A page counts as HTML if it starts with a tag, contains a map tag anywhere, or starts with a
// UTF-16 byte order mark. Coordinates in parentheses mean CERN, and comma pairs or a lone default
// line mean NCSA. Binary data or empty input gives Auto.
TEST(Detection, TellsTheFormatByContent) {
  EXPECT_EQ(DetectImportFormat("<html>"), ImportFormat::Html);
  EXPECT_EQ(DetectImportFormat("Some text <MAP name=x>"), ImportFormat::Html);
  EXPECT_EQ(DetectImportFormat("\xFF\xFE<\0"), ImportFormat::Html);
  EXPECT_EQ(DetectImportFormat("# c\ndefault x\nrect a 1,2 3,4\n"), ImportFormat::Ncsa);
  EXPECT_EQ(DetectImportFormat("default x\n\n  circle (1,2) 3 a\n"), ImportFormat::Cern);
  EXPECT_EQ(DetectImportFormat("POLY(1,2) (3,4) (5,6) x"), ImportFormat::Cern);
  EXPECT_EQ(DetectImportFormat("point x 1,2"), ImportFormat::Ncsa);
  EXPECT_EQ(DetectImportFormat("default x\n"), ImportFormat::Ncsa);
  EXPECT_EQ(DetectImportFormat("GIF89a..."), ImportFormat::Auto);
  EXPECT_EQ(DetectImportFormat(""), ImportFormat::Auto);
}

SourceFile Page(std::string_view html) { return ParseHtmlMaps(html); }

// An area joins the innermost open map. Once the inner map closes, areas return to the outer map.
// Maps are numbered in the order their start tags appear, and a map with only an id takes the id
// as its name.
TEST(HtmlMaps, AreasBelongToTheInnermostOpenMapInDocumentOrder) {
  SourceFile f = Page(
      "<map name=outer><area href=1 coords=0,0,1,1><map name=inner><area href=2 coords=0,0,1,1></map>"
      "<area href=3 coords=0,0,1,1></map><map id=byid></map>");
  ASSERT_EQ(f.maps.size(), 3u);
  EXPECT_EQ(f.maps[0].name, "outer");
  ASSERT_EQ(f.maps[0].areas.size(), 2u);
  EXPECT_EQ(f.maps[0].areas[1].url, "3");
  EXPECT_EQ(f.maps[1].areas[0].url, "2");
  EXPECT_EQ(f.maps[2].name, "byid");
}

// An img usemap that does not start with "#" is ignored. "#two" finds the map named "Two", at
// index 1. An unknown name falls back to index 0.
TEST(HtmlMaps, ThePageShowsTheMapOfTheFirstImageWithAUsemap) {
  SourceFile f = Page(
      "<img src=a.gif><map name=one></map><img usemap=nohash><map name=Two></map><img src=b.gif usemap=#two>"
      "<img src=c.gif usemap=#one>");
  EXPECT_EQ(DefaultMapIndex(f), 1) << "the first hash-name reference, matched ignoring case";
  EXPECT_EQ(FindMapNamed(f, "two"), 1);
  EXPECT_EQ(FindMapNamed(f, "three"), -1);
  EXPECT_EQ(DefaultMapIndex(Page("<map name=a></map><img usemap=#missing>")), 0);
  EXPECT_EQ(MapChoiceLabel(f.maps[0]), "one (0 areas)");
}

// The src is trimmed, and the query and fragment are dropped. The last segment after a slash or
// backslash is kept and then percent-decoded. An encoded slash stays encoded, and the name is left
// undecoded when decoding would not give valid UTF-8.
TEST(HtmlMaps, ImageFileOfSrc) {
  EXPECT_EQ(ImageFileOfSrc(" http://x.org/pics/shop%20map.gif?v=2#top "), "shop map.gif");
  EXPECT_EQ(ImageFileOfSrc("pics\\old.gif"), "old.gif");
  EXPECT_EQ(ImageFileOfSrc("a%2Fb.gif"), "a%2Fb.gif");
  EXPECT_EQ(ImageFileOfSrc("bad%FF.gif"), "bad%FF.gif");
  EXPECT_EQ(ImageFileOfSrc("caf%C3%A9.gif"), "caf\xC3\xA9.gif");
}

}  // namespace
}  // namespace zm
