/*
 * Tests the JSON project form against the record-based .zon form. Golden files fix the JSON
 * writer's exact text, and round trips through both forms must give back the same .zon bytes or
 * the same JSON text. A table of malformed inputs fixes each reader error, naming the path of the
 * value at fault. Both forms share limits on text length, region and point counts and extension
 * nesting, and each writer refuses what it cannot hold with the same message. Further tests cover
 * how the any-project layer tells JSON from records by content and picks a writer by the file
 * name's ending.
 */
#include "core/document/json_project.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/document/any_project.h"
#include "core/document/project_file.h"
#include "core/frame/temp_folder.h"
#include "core/document/random_document.h"

namespace zm {
namespace {

using test::TempFolder;

// Fixture folders come from the ZONEMARK_FIXTURES macro given at build time; each constant ends in
// a slash so a bare file name can be appended.
const std::string kProjects = std::string(ZONEMARK_FIXTURES) + "/projects/";
const std::string kCompile = std::string(ZONEMARK_FIXTURES) + "/compile/";
// A path that names no real file, passed where the parser wants a path but the bytes are already
// in memory.
const std::string kPath = "/nonexistent/p.zon";

std::string ReadFixture(const std::string& path) { return TempFolder::Read(path); }

// Compares regions field by field through the store's own equality, plus the two project
// properties; other document fields such as extension_keys are not compared here.
void ExpectSameRegions(const Document& a, const Document& b) {
  // ASSERT rather than EXPECT so the loop below never indexes past the shorter store.
  ASSERT_EQ(a.store.count(), b.store.count());
  // Regions are numbered from 1 to count inclusive, so a store of two regions is read as region(1)
  // and region(2).
  for (int i = 1; i <= a.store.count(); ++i) EXPECT_EQ(a.store.region(i), b.store.region(i)) << "region " << i;
  EXPECT_EQ(a.props.map_name, b.props.map_name);
  EXPECT_EQ(a.props.default_URL, b.props.default_URL);
}

// The worked example of the client writer, with the alternative text of its
// first region.
Document ShopExample() {
  Document doc;
  doc.props.map_name = "shop";
  doc.props.default_URL = "index.htm";
  RegionRecord rect;
  rect.kind = kKindRectangle;
  rect.url = "products.htm";
  rect.alt = "Products";
  // Comma expressions set all four box fields in one statement; each assignment happens in turn.
  rect.top = 300, rect.left = 150, rect.height = 750, rect.width = 1500;
  doc.store.Append(rect);
  RegionRecord poly;
  poly.kind = kKindPolygon;
  poly.url = "map.htm";
  // last_vertex is the index of the final vertex, so 3 means four vertices, indices 0 to 3.
  poly.last_vertex = 3;
  poly.vertices[0] = {300, 1500};
  poly.vertices[1] = {1200, 1500};
  poly.vertices[2] = {750, 2250};
  poly.vertices[3] = {900, 2400};
  doc.store.Append(poly);
  return doc;
}

// The writer's output must match the golden text byte for byte, and reading that text must give
// back the same image name and regions.
TEST(JsonProject, CanonicalGoldenFile) {
  const std::string golden = ReadFixture(kProjects + "shop.zon.json");
  EXPECT_EQ(WriteJsonProject(ShopExample(), "shop.gif"), golden);
  JsonProjectRead read = ReadJsonProject(golden);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.image_item, "shop.gif");
  ExpectSameRegions(read.document, ShopExample());
}

// Every way a record can look: a target and title, stale vertices under a
// circle, a stale box under a polygon of no outline, extension keys, an
// unknown kind with its raw fields, and texts that need escaping.
TEST(JsonProject, LayoutGoldenFileReadsAndWritesBack) {
  const std::string golden = ReadFixture(kProjects + "layout.zon.json");
  JsonProjectRead read = ReadJsonProject(golden);
  ASSERT_TRUE(read.ok) << read.error;
  // The golden image name holds a backslash, a quote and a non-ASCII letter, so it checks escaping
  // and UTF-8 together.
  EXPECT_EQ(read.image_item, "pics\\café \"map\".gif");
  const RegionStore& s = read.document.store;
  ASSERT_EQ(s.count(), 3);
  EXPECT_EQ(s.region(1).kind, kKindCircle);
  // A circle keeps its stale vertices: last_vertex 2 with the third vertex read back whole.
  EXPECT_EQ(s.region(1).last_vertex, 2);
  EXPECT_EQ(s.region(1).vertices[2], (VertexPoint{0, -7}));
  EXPECT_EQ(s.region(2).last_vertex, 0);
  // A polygon with last_vertex 0 still keeps a vertex outside the usual range, and its box keeps a
  // width of 32767.
  EXPECT_EQ(s.region(2).vertices[0], (VertexPoint{-15, 70000}));
  EXPECT_EQ(s.region(2).width, 32767);
  // Region extension keys are kept as compact JSON text in ext, including nested objects, a
  // fractional number and null.
  EXPECT_EQ(s.region(2).ext, R"({"shade":"#ff0000","weights":[1,2.5,null],"note":{"by":"ä"}})");
  // Kind 7 is not one of the named kinds, so the record is carried with its raw fields.
  EXPECT_EQ(s.region(3).kind, 7);
  EXPECT_EQ(s.region(3).url, "odd\tone");
  // The outline of the unknown kind holds the 32-bit limits, showing coordinates use the full
  // int32 range.
  EXPECT_EQ(s.outline(3).vertices[0], (VertexPoint{INT32_MAX, INT32_MIN}));
  // Writing the read document back must reproduce the golden text exactly, so reading loses
  // nothing.
  EXPECT_EQ(WriteJsonProject(read.document, read.image_item), golden);
}

// zon -> json -> zon gives the very bytes for current-layout files.
TEST(JsonProjectLaws, ZonJsonZonIsByteIdenticalForCurrentFixtures) {
  // These fixtures are already in the current .zon layout, so .zon to JSON and back must give
  // identical bytes.
  for (const std::string& path : {kProjects + "current.zon", kProjects + "empty.zon", kCompile + "shop.zon",
                                  kCompile + "cafe.zon", kCompile + "overlap.zon"}) {
    SCOPED_TRACE(path);
    const std::string bytes = ReadFixture(path);
    LoadedProject loaded = ParseProjectBytes(bytes, path);
    // Sound is required, not just valid, since a file with damage would not be expected to
    // re-encode identically.
    ASSERT_EQ(loaded.verdict, ProjectVerdict::Sound);
    JsonProjectRead read = ReadJsonProject(WriteJsonProject(loaded.document, loaded.image_item));
    ASSERT_TRUE(read.ok) << read.error;
    auto again = EncodeProjectWithImageItem(read.document, read.image_item);
    ASSERT_TRUE(again);
    // The optional is dereferenced only after the ASSERT above has proved it holds bytes.
    EXPECT_TRUE(*again == bytes);
  }
}

// Older layouts and a wrong end item give what the editor's Save would write.
TEST(JsonProjectLaws, OtherFilesGiveTheCanonicalBytes) {
  // Older layouts and a bad end item cannot come back byte for byte, so the JSON round trip is
  // compared with a direct re-encode of the loaded document.
  for (const std::string& path : {kProjects + "v111.zon", kProjects + "unversioned.zon", kCompile + "shop_v111.zon",
                                  kCompile + "shop_unversioned.zon", kCompile + "shop_bad_end.zon"}) {
    SCOPED_TRACE(path);
    LoadedProject loaded = ParseProjectBytes(ReadFixture(path), path);
    // valid() rather than Sound: these files are accepted even when the verdict notes their older
    // or faulty layout.
    ASSERT_TRUE(loaded.valid());
    JsonProjectRead read = ReadJsonProject(WriteJsonProject(loaded.document, loaded.image_item));
    ASSERT_TRUE(read.ok) << read.error;
    auto canonical = EncodeProjectWithImageItem(loaded.document, loaded.image_item);
    ASSERT_TRUE(canonical);
    // The JSON detour must not change what a save of the loaded document would write.
    EXPECT_TRUE(EncodeProjectWithImageItem(read.document, read.image_item) == canonical);
  }
}

// Random documents go .zon to JSON to .zon over 300 rounds, each round traced by number so a
// failure names it.
TEST(JsonProjectLaws, ZonJsonZonOverRandomDocuments) {
  test::RandomDocuments random(17);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Document doc = random.Make();
    // Bytes from EncodeProjectFile are in the current layout, so they serve as the expected result
    // of the round trip.
    auto bytes = EncodeProjectFile(doc);
    ASSERT_TRUE(bytes);
    LoadedProject loaded = ParseProjectBytes(*bytes, kPath);
    ASSERT_EQ(loaded.verdict, ProjectVerdict::Sound);
    JsonProjectRead read = ReadJsonProject(WriteJsonProject(loaded.document, loaded.image_item));
    ASSERT_TRUE(read.ok) << read.error;
    auto again = EncodeProjectWithImageItem(read.document, read.image_item);
    ASSERT_TRUE(again);
    // ASSERT stops at the first failing round instead of flooding the log with later ones.
    ASSERT_TRUE(*again == *bytes);
  }
}

// True when a .zon carries a region's texts (its extension trailer).
bool ZonKeepsRegionTexts() {
  Document doc;
  RegionRecord r;
  r.kind = kKindRectangle;
  r.alt = "a";
  doc.store.Append(r);
  auto bytes = EncodeProjectFile(doc);
  return bytes && ParseProjectBytes(*bytes, kPath).document.store.region(1).alt == "a";
}

// Runs JSON to .zon to JSON over random documents; region_texts chooses whether the generator
// fills the region text fields and which value the generator is built with.
void JsonZonJson(bool region_texts) {
  test::RandomDocuments random(region_texts ? 41 : 23);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Document doc = random.Make({.region_texts = region_texts});
    const std::string json = WriteJsonProject(doc, "shop.gif");
    JsonProjectRead read = ReadJsonProject(json);
    ASSERT_TRUE(read.ok) << read.error;
    // The first read must match the source document before the .zon leg is tried.
    ExpectSameRegions(read.document, doc);
    auto zon = EncodeProjectWithImageItem(read.document, read.image_item);
    ASSERT_TRUE(zon);
    LoadedProject loaded = ParseProjectBytes(*zon, kPath);
    // The final JSON must equal the first text exactly, so the JSON writer is canonical for any
    // document the .zon form holds.
    ASSERT_EQ(WriteJsonProject(loaded.document, loaded.image_item), json);
  }
}

TEST(JsonProjectLaws, JsonZonJsonOverRandomDocuments) { JsonZonJson(false); }

TEST(JsonProjectLaws, JsonZonJsonKeepsRegionTexts) {
  // Without a .zon writer that keeps region texts the round trip would drop them, so the test is
  // skipped rather than failed.
  if (!ZonKeepsRegionTexts()) GTEST_SKIP() << "this build's .zon writer keeps no region texts";
  JsonZonJson(true);
}

// Texts a .zon record cannot hold: the save is refused, naming field and region.
TEST(JsonProjectLaws, ZonRefusesTextsThatDoNotFitNamingThem) {
  // Region 2 has a 127-character URL, over the 126 limit, and region 3 has a check mark as its
  // target; the JSON reader accepts both, and only the .zon writer refuses.
  JsonProjectRead read = ReadJsonProject(R"({"format": "zonemark-project", "version": 1, "regions": [
    { "kind": "rect", "url": "a", "top": 0, "left": 0, "height": 1, "width": 1 },
    { "kind": "rect", "url": ")" + std::string(127, 'u') + R"(", "top": 0, "left": 0, "height": 1, "width": 1 },
    { "kind": "rect", "url": "b", "target": "✓", "top": 0, "left": 0, "height": 1, "width": 1 }]})");
  ASSERT_TRUE(read.ok) << read.error;
  std::string error;
  EXPECT_FALSE(EncodeProjectWithImageItem(read.document, read.image_item, &error));
  EXPECT_EQ(error, "The URL of region 2 is longer than 126 characters and cannot be saved in a project file.");
  // Removing region 2 renumbers the old region 3 as 2, so the second refusal names region 2 too.
  read.document.store.RemoveAt(2);
  EXPECT_FALSE(EncodeProjectWithImageItem(read.document, read.image_item, &error));
  EXPECT_EQ(error, "The target of region 2 holds a character that cannot be saved in a project file.");
}

struct BadJson {
  const char* name;
  std::string text;
  // A trailing "..." makes the test compare only the text before it, for messages whose end is not
  // fixed.
  const char* error;  // the whole message, or its start when it ends in "..."
};

// Builds a project text with extra inserted after the version and before the regions list, e.g.
// extra ", \"image\": 5" puts an image key there.
std::string Project(const std::string& regions, const std::string& extra = "") {
  return R"({"format": "zonemark-project", "version": 1)" + extra + R"(, "regions": [)" + regions + "]}";
}
const std::string kRect = R"("kind": "rect", "url": "a", "top": 0, "left": 0, "height": 1, "width": 1)";
const std::string kPoly = R"("kind": "poly", "url": "a", "points": [[0, 0], [1, 1], [2, 0]], "finish": [2, 0])";

// Returns n copies of [1, 2] joined by ", "; Points(3) is "[1, 2], [1, 2], [1, 2]".
std::string Points(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ", " : "") + std::string("[1, 2]");
  return s;
}

// Returns n copies of the kRect region, each wrapped in braces and joined by commas.
std::string Regions(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += (i ? ", {" : "{") + kRect + "}";
  return s;
}

// One text limit for both forms: what either writer writes, both readers
// open; a longer text is refused by both writers, naming field and region.
TEST(JsonProjectLaws, BothFormsKeepTextsOfTheLimitAndRefuseLongerOnes) {
  // The title is 999 't' plus a two-byte é, so 1001 bytes but 1000 characters; it must be kept,
  // showing the limit counts characters, not bytes.
  const std::string alt(1000, 'a'), title = std::string(999, 't') + "\xC3\xA9";
  Document doc = ShopExample();
  doc.store.region(1).alt = alt;
  doc.store.region(2).title = title;
  auto zon = EncodeProjectFile(doc);
  ASSERT_TRUE(zon);
  LoadedProject loaded = ParseProjectBytes(*zon, kPath);
  // texts_damaged stays false because the texts are within the limit the .zon trailer accepts.
  ASSERT_FALSE(loaded.texts_damaged);
  auto json = EncodeJsonProject(loaded.document, loaded.image_item);
  ASSERT_TRUE(json);
  JsonProjectRead read = ReadJsonProject(*json);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.document.store.region(1).alt, alt);
  EXPECT_EQ(read.document.store.region(2).title, title);
  // Comparing two optionals: equal only when both hold the same bytes.
  EXPECT_TRUE(EncodeProjectWithImageItem(read.document, read.image_item) == zon);

  // Each pass sets one text field through a pointer to member and checks that both writers refuse
  // 1001 characters with the same message naming that field.
  for (auto [field, name] : {std::pair{&RegionRecord::alt, "alternative text"}, std::pair{&RegionRecord::title, "tool tip"}}) {
    Document longer = ShopExample();
    longer.store.region(2).*field = std::string(1001, 'x');
    const std::string refusal = std::string("The ") + name +
                                " of region 2 is longer than 1000 characters and cannot be saved in a project file.";
    std::string error;
    EXPECT_FALSE(EncodeProjectFile(longer, &error));
    EXPECT_EQ(error, refusal);
    // Cleared so the second check cannot pass on the message left by the first writer.
    error.clear();
    EXPECT_FALSE(EncodeJsonProject(longer, "shop.gif", &error));
    EXPECT_EQ(error, refusal);
  }
  // A .zon that holds a longer text (written by hand) opens without its texts.
  std::string payload = R"({"regions":[{"alt":")" + std::string(1001, 'a') + R"("},{}]})";
  Document plain = ShopExample();
  plain.store.region(1).alt.clear();
  // The same document with no texts, whose bytes end where a trailer would begin, so its length
  // marks the trailer's start in the next encoding.
  std::string records = *EncodeProjectFile(plain);
  Document marker = plain;
  marker.store.region(1).alt = "m";
  std::string with_marker = *EncodeProjectFile(marker);
  // Swap the marker's payload for the long one, keeping the trailer's form.
  std::string trailer = with_marker.substr(records.size());
  std::string rebuilt = trailer.substr(0, 128);
  std::string length(128, '\0');
  // The length is stored least significant byte first in the block's first four bytes; for 1028
  // that is 4, 4, 0, 0.
  for (int k = 0; k < 4; ++k) length[k] = static_cast<char>((payload.size() >> (8 * k)) & 0xFF);
  rebuilt += length + trailer.substr(256, 128);
  // Each payload slice fills a zeroed 128-byte block; 1028 bytes give nine blocks, the last
  // holding 4 bytes and 124 zeros.
  for (std::size_t at = 0; at < payload.size(); at += 128) {
    std::string r(128, '\0');
    r.replace(0, std::min<std::size_t>(128, payload.size() - at), payload.substr(at, 128));
    rebuilt += r;
  }
  rebuilt += trailer.substr(trailer.size() - 128);
  // The records stay sound while the trailer's text is over the limit, so the project opens with
  // its texts marked damaged and the alternative text empty.
  LoadedProject damaged = ParseProjectBytes(records + rebuilt, kPath);
  EXPECT_EQ(damaged.verdict, ProjectVerdict::Sound);
  EXPECT_TRUE(damaged.texts_damaged);
  EXPECT_EQ(damaged.document.store.region(1).alt, "");
}

// A region's extension value nested `levels` lists deep.
std::string Nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// One nesting limit for both forms: the deepest JSON project the reader
// takes goes to a .zon and back whole; one level more is refused by the
// reader, and a document deeper than a form holds is refused by its writer.
TEST(JsonProjectLaws, BothFormsKeepTheDeepestExtensionsAndRefuseDeeperOnes) {
  // The JSON project around a region's "ext" value: the project, "regions",
  // the region and "ext" itself; around the project's own "ext": two.
  const int region_levels = 64 - 4, top_levels = 64 - 2;
  // The deepest text the reader accepts, with nesting at the limit both inside a region's ext and
  // inside the project's ext.
  const std::string deepest = Project("{" + kRect + R"(, "ext": {"a": )" + Nested(region_levels) + "}}",
                                      R"(, "ext": {"z": )" + Nested(top_levels) + "}");
  JsonProjectRead read = ReadJsonProject(deepest);
  ASSERT_TRUE(read.ok) << read.error;
  auto zon = EncodeProjectWithImageItem(read.document, read.image_item);
  ASSERT_TRUE(zon);
  LoadedProject loaded = ParseProjectBytes(*zon, kPath);
  ASSERT_FALSE(loaded.texts_damaged);
  // The .zon trip must keep both ext texts exactly as the JSON reader stored them.
  EXPECT_EQ(loaded.document.store.region(1).ext, read.document.store.region(1).ext);
  EXPECT_EQ(loaded.document.extension_keys, read.document.extension_keys);
  // Encoding the loaded document to JSON must give the same text as writing the original read,
  // compared through the optional.
  EXPECT_EQ(EncodeJsonProject(loaded.document, loaded.image_item), WriteJsonProject(read.document, read.image_item));

  // One level deeper at either place must be refused by the reader with a message mentioning the
  // nesting.
  for (const std::string& deeper :
       {Project("{" + kRect + R"(, "ext": {"a": )" + Nested(region_levels + 1) + "}}"),
        Project("{" + kRect + "}", R"(, "ext": {"z": )" + Nested(top_levels + 1) + "}")}) {
    JsonProjectRead refused = ReadJsonProject(deeper);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("nested too deeply"), std::string::npos) << refused.error;
  }
  Document doc = read.document;
  // The document gets one level too many directly, bypassing the reader, so both writers' own
  // checks are exercised.
  doc.store.region(1).ext = R"({"a":)" + Nested(region_levels + 1) + "}";
  std::string error;
  EXPECT_FALSE(EncodeProjectWithImageItem(doc, "shop.gif", &error));
  EXPECT_EQ(error, "The extension keys of this project are nested too deeply to be saved in a project file.");
  // Cleared so the JSON writer's message is not confused with the one left by the .zon writer.
  error.clear();
  EXPECT_FALSE(EncodeJsonProject(doc, "shop.gif", &error));
  EXPECT_EQ(error, "The extension keys of this project are nested too deeply to be saved in a project file.");
}

// Unknown top-level keys of a .zon's trailer travel under the JSON
// project's "ext" and come back byte for byte.
TEST(JsonProjectLaws, UnknownTopLevelKeysSurviveZonJsonZon) {
  Document doc = ShopExample();
  // A key the program has no field for, stored as compact JSON text in extension_keys.
  doc.extension_keys = R"({"zz_tool":{"v":[1,2]}})";
  const std::string zon = *EncodeProjectFile(doc);
  LoadedProject loaded = ParseProjectBytes(zon, kPath);
  ASSERT_EQ(loaded.document.extension_keys, doc.extension_keys);
  const std::string json = WriteJsonProject(loaded.document, loaded.image_item);
  // The key is written as the project's last member, after the closing of the regions list, with
  // the ext value compact and the surrounding lines indented by two spaces.
  EXPECT_NE(json.find("\n  ],\n  \"ext\": {\"zz_tool\":{\"v\":[1,2]}}\n}\n"), std::string::npos) << json;
  JsonProjectRead read = ReadJsonProject(json);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.document.extension_keys, doc.extension_keys);
  // The JSON detour must give back the original .zon bytes, so the key text travels unchanged.
  EXPECT_TRUE(EncodeProjectWithImageItem(read.document, read.image_item) == zon);
  // Without regions the key follows the empty list.
  Document empty;
  empty.extension_keys = R"({"k":1})";
  // With no regions the list is written as [] on its own line, and ext still follows it.
  EXPECT_NE(WriteJsonProject(empty, "a.gif").find("\"regions\": [],\n  \"ext\": {\"k\":1}\n}"), std::string::npos);
  EXPECT_EQ(ReadJsonProject(WriteJsonProject(empty, "a.gif")).document.extension_keys, R"({"k":1})");
}

class JsonValidation : public ::testing::TestWithParam<BadJson> {};

// Every bad input must fail and leave no regions in the document, so a caller never sees half a
// project.
TEST_P(JsonValidation, NamesThePathAtFault) {
  JsonProjectRead read = ReadJsonProject(GetParam().text);
  EXPECT_FALSE(read.ok);
  EXPECT_EQ(read.document.store.count(), 0);
  std::string expected = GetParam().error;
  // The size check keeps substr from running on a message shorter than the "..." marker.
  if (expected.size() > 3 && expected.substr(expected.size() - 3) == "...")
    EXPECT_EQ(read.error.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3)) << read.error;
  else
    EXPECT_EQ(read.error, expected);
}

// Paths in the messages use zero-based list indexes while "(region N)" counts from 1, e.g.
// TooManyPoints fails at regions[4], region 5. Parse columns count bytes from 1: in TrailingText
// the project text is 59 characters, so the x after the space is column 61. Each case's name
// becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonValidation,
    ::testing::Values(
        BadJson{"NotJson", "{\"format\": ", "parse error at line 1, column 12: ..."},
        BadJson{"TrailingText", Project("") + " x", "parse error at line 1, column 61: ..."},
        BadJson{"InvalidUtf8", "{\"format\": \"\xC3\x28\"}", "parse error at line 1, column 14: ..."},
        BadJson{"NotAnObject", "[1]", "expected an object { ... }"},
        BadJson{"NoFormat", R"({"version": 1})", "the key \"format\" is missing"},
        BadJson{"OtherFormat", R"({"format": "other", "version": 1})",
                "format: this is not a Zonemark project (expected \"zonemark-project\")"},
        BadJson{"NewerVersion", R"({"format": "zonemark-project", "version": 2})",
                "version: this project was written by a newer Zonemark"},
        BadJson{"VersionZero", R"({"format": "zonemark-project", "version": 0})",
                "version: expected a whole number from 1 to 1"},
        BadJson{"OtherScale", Project("", R"(, "twips_per_pixel": 20)"),
                "twips_per_pixel: coordinates are read at 15 twips per pixel only"},
        BadJson{"UnknownTopKey", Project("", R"(, "colour": 1)"), "unknown key \"colour\""},
        BadJson{"ImageNotText", Project("", R"(, "image": 5)"), "image: expected a text in double quotes"},
        BadJson{"TooManyRegions", Project(Regions(10001)), "regions: more than 10000 regions"},
        BadJson{"RegionNotObject", Project("{" + kRect + "}, 3"), "regions[1]: expected an object { ... } (region 2)"},
        BadJson{"UnknownKindName", Project(R"({"kind": "square", "url": "a"})"),
                "regions[0].kind: expected \"rect\", \"circle\", \"poly\" or the number of another kind (region 1)"},
        BadJson{"KnownKindByNumber",
                Project(R"({"kind": 2, "url": "a", "top": 0, "left": 0, "height": 1, "width": 1})"),
                "regions[0].kind: kind 2 is written by its name (\"rect\", \"circle\" or \"poly\") (region 1)"},
        BadJson{"BoxBeyond32Bits",
                Project(R"({"kind": "circle", "url": "a", "top": 3000000000, "left": 0, "height": 1, "width": 1})"),
                "regions[0].top: expected a whole number from -2147483648 to 2147483647 (region 1)"},
        BadJson{"BoxNotWhole",
                Project(R"({"kind": "rect", "url": "a", "top": 1.5, "left": 0, "height": 1, "width": 1})"),
                "regions[0].top: expected a whole number from -2147483648 to 2147483647 (region 1)"},
        BadJson{"MissingBoxField", Project(R"({"kind": "rect", "url": "a", "top": 0, "left": 0, "height": 1})"),
                "regions[0]: the key \"width\" is missing (region 1)"},
        BadJson{"TooManyPoints",
                Project(Regions(4) + R"(, {"kind": "poly", "url": "a", "points": [)" + Points(10001) +
                        R"(], "finish": [0, 0]})"),
                "regions[4].points: more than 10000 points (region 5)"},
        BadJson{"PointNotAPair",
                Project(R"({"kind": "poly", "url": "a", "points": [[0, 0], [1, 1], [2]], "finish": [0, 0]})"),
                "regions[0].points[2]: expected a point [x, y] (region 1)"},
        BadJson{"PointBeyond32Bits",
                Project(R"({"kind": "poly", "url": "a", "points": [[2147483648, 0]], "finish": [0, 0]})"),
                "regions[0].points[0][0]: expected a whole number from -2147483648 to 2147483647 (region 1)"},
        BadJson{"NoFinish", Project(R"({"kind": "poly", "url": "a", "points": []})"),
                "regions[0]: the key \"finish\" is missing (region 1)"},
        BadJson{"MisspelledKey", Project("{" + kRect + R"(, "tagret": "main"})"),
                "regions[0]: unknown key \"tagret\" (keys of later versions belong under \"ext\") (region 1)"},
        BadJson{"PolygonKeyOnARectangle", Project("{" + kRect + R"(, "points": []})"),
                "regions[0]: unknown key \"points\" (keys of later versions belong under \"ext\") (region 1)"},
        BadJson{"DuplicateKey", Project(R"({"kind": "rect", "url": "a", "url": "b"})"),
                "regions[0]: the key \"url\" appears twice"},
        BadJson{"AltTooLong", Project("{" + kRect + R"(, "alt": ")" + std::string(1001, 'a') + "\"}"),
                "regions[0].alt: longer than 1000 characters (region 1)"},
        BadJson{"UrlNotText", Project(R"({"kind": "rect", "url": null})"),
                "regions[0].url: expected a text in double quotes (region 1)"},
        BadJson{"ExtNotObject", Project("{" + kRect + R"(, "ext": [1]})"),
                "regions[0].ext: expected an object { ... } (region 1)"},
        BadJson{"ProjectExtNotObject", Project("", R"(, "ext": 5)"), "ext: expected an object { ... }"},
        BadJson{"ProjectExtHoldsRegions", Project("", R"(, "ext": {"regions": []})"),
                "ext.regions: the project's own field cannot be an extension key"},
        BadJson{"ExtHoldsAnOwnField", Project("{" + kRect + R"(, "ext": {"title": "x"}})"),
                "regions[0].ext.title: a region's own field cannot be an extension key (region 1)"},
        BadJson{"ExtTooDeep", Project("{" + kRect + R"(, "ext": {"a": )" + std::string(70, '[') + std::string(70, ']') + "}}"),
                "regions[0].ext.a[0][0][0]..."},
        BadJson{"LegacyCountMismatch",
                Project("{" + kRect + R"(, "legacy": {"last_vertex": 3, "vertices": [[0, 0]]}})"),
                "regions[0].legacy.last_vertex: does not match the number of vertices (region 1)"},
        BadJson{"LegacyBoxShort", Project("{" + kPoly + R"(, "legacy": {"box": [1, 2]}})"),
                "regions[0].legacy.box: expected [top, left, height, width] (region 1)"},
        BadJson{"UnknownKindVertexMismatch",
                Project(R"({"kind": 9, "url": "a", "top": 0, "left": 0, "height": 1, "width": 1,
                            "last_vertex": 0, "vertices": [[0, 0], [1, 1]]})"),
                "regions[0].last_vertex: does not match the number of vertices (region 1)"}),
    [](const ::testing::TestParamInfo<BadJson>& info) { return std::string(info.param.name); });

TEST(JsonProject, DeepNestingIsRefusedWhileParsing) {
  // 100000 levels far exceed the limit, so this checks the parser stops on depth while reading
  // rather than after building the whole value.
  std::string deep = std::string(100000, '[') + std::string(100000, ']');
  JsonProjectRead read = ReadJsonProject(Project("{" + kRect + R"(, "ext": {"a": )" + deep + "}}"));
  EXPECT_FALSE(read.ok);
  // Only the first 80 characters are printed, since the message may repeat a long path.
  EXPECT_NE(read.error.find(": nested too deeply"), std::string::npos) << read.error.substr(0, 80);
}

TEST(JsonProject, AcceptsWhatTheWriterLeavesOutAndAByteOrderMark) {
  // Starts with the UTF-8 byte order mark and lists version before format, showing key order does
  // not matter; missing image and regions read as empty.
  JsonProjectRead read = ReadJsonProject("\xEF\xBB\xBF{\"version\": 1, \"format\": \"zonemark-project\"}");
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.document.store.count(), 0);
  EXPECT_EQ(read.image_item, "");
  // An empty ext and a box of -1 in every field are accepted and dropped on write, so the text
  // written back equals that of the bare polygon.
  read = ReadJsonProject(Project("{" + kPoly + ", \"legacy\": {\"box\": [-1, -1, -1, -1]}, \"ext\": {}}"));
  ASSERT_TRUE(read.ok) << read.error;
  // Written back canonically: no empty ext, no box that a fresh record has.
  EXPECT_EQ(WriteJsonProject(read.document, ""), WriteJsonProject(ReadJsonProject(Project("{" + kPoly + "}")).document, ""));
}

TEST(JsonProject, TellsAJsonProjectFromRecords) {
  // Leading spaces, tabs, line ends and a byte order mark are skipped before the '{'.
  EXPECT_TRUE(LooksLikeJsonProject("{}"));
  EXPECT_TRUE(LooksLikeJsonProject(" \r\n\t{\"format\""));
  EXPECT_TRUE(LooksLikeJsonProject("\xEF\xBB\xBF{"));
  EXPECT_FALSE(LooksLikeJsonProject(""));
  EXPECT_FALSE(LooksLikeJsonProject("[{}]"));
  // An unversioned .zon whose image name is 123 bytes long starts with '{'.
  EXPECT_FALSE(LooksLikeJsonProject(std::string("{\0abc", 5)));
  EXPECT_FALSE(LooksLikeJsonProject(ReadFixture(kProjects + "current.zon")));
}

// Opening goes by the file's content, not its name, and a JSON project is reported as not
// converted with the rewrite callback never called.
TEST(AnyProject, ReadsAJsonProjectByContentAndNeverRewritesIt) {
  TempFolder dir;
  const std::string path = dir.File("shop.zon.json");
  const std::string text = ReadFixture(kProjects + "shop.zon.json");
  TempFolder::Write(path, text);
  TempFolder::Write(dir.File("shop.gif"), "GIF89a");
  int rewrites = 0;
  ProjectIdentification id = IdentifyAnyProjectFile(path, [&](const std::string&, std::string_view, std::string*) {
    ++rewrites;
    return true;
  });
  ASSERT_TRUE(id.valid()) << id.project.problem;
  EXPECT_EQ(id.project.layout, ProjectLayout::Json);
  EXPECT_FALSE(id.converted);
  EXPECT_EQ(rewrites, 0);
  // The stored image name is resolved against the project's folder to give the full image path.
  EXPECT_EQ(id.project.document.image_path, dir.File("shop.gif"));
  EXPECT_EQ(id.project.image_name, "shop.gif");
  ExpectSameRegions(id.project.document, ShopExample());
  // The file on disk is unchanged after opening.
  EXPECT_EQ(TempFolder::Read(path), text);

  TempFolder::Write(path, "{\"format\": \"zonemark-project\", \"version\": 3}");
  // A read-only load reports the JSON reader's message as the problem and still names the layout
  // as JSON.
  LoadedProject bad = LoadAnyProjectReadOnly(path);
  EXPECT_FALSE(bad.valid());
  EXPECT_EQ(bad.layout, ProjectLayout::Json);
  EXPECT_EQ(bad.problem, "version: this project was written by a newer Zonemark");
  // Records still go through the .zon reader.
  EXPECT_EQ(LoadAnyProjectReadOnly(kCompile + "shop.zon").layout, ProjectLayout::Current);
}

// The writer is chosen by the name's ending: .zon.json gets the golden JSON text and .zon gets the
// same bytes EncodeProjectFile gives.
TEST(AnyProject, WritesByTheNamesEnding) {
  TempFolder dir;
  Document doc = ShopExample();
  doc.image_path = dir.File("shop.gif");
  ASSERT_TRUE(WriteAnyProjectFile(dir.File("a.zon.json"), doc).ok);
  EXPECT_EQ(TempFolder::Read(dir.File("a.zon.json")), ReadFixture(kProjects + "shop.zon.json"));
  ASSERT_TRUE(WriteAnyProjectFile(dir.File("a.zon"), doc).ok);
  EXPECT_TRUE(TempFolder::Read(dir.File("a.zon")) == EncodeProjectFile(doc));
  // The check ignores case in the ending and takes a full path, but a bare "json" with no dot is
  // not a JSON project name.
  EXPECT_TRUE(IsJsonProjectName("x.JSON"));
  EXPECT_FALSE(IsJsonProjectName("json"));
  EXPECT_TRUE(IsJsonProjectName("/a/b.json"));
}

}  // namespace
}  // namespace zm
