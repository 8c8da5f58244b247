/*
 * Tests reading and writing the record-based .zon project file. Records builds the expected bytes
 * independently: every item is one 128-byte record, a text being a little-endian 16-bit length
 * plus its bytes, and a number little-endian and zero-padded. Documents are written with
 * EncodeProjectFile or WriteProjectFile and read back with ReadProjectFile, LoadProjectReadOnly,
 * ParseProjectBytes or IdentifyProjectFile. Only IdentifyProjectFile rewrites files, converting
 * the 1.11 and unversioned layouts in place through an optional rewrite callback. The tests
 * compare whole byte strings and check that a refused or unconvertible file on disk keeps its
 * exact bytes.
 */
#include "core/document/project_file.h"
#include "core/document/zon_fit.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>

#include "core/frame/temp_folder.h"

namespace zm {
namespace {

using test::TempFolder;

// Builds files record by record, independently of the writer under test.
struct Records {
  // Records are concatenated here in the order the builder calls are made.
  std::string bytes;
  // For "1.22" this gives 04 00 31 2E 32 32 followed by 122 zero bytes. The two length bytes leave
  // room for 126 text bytes in the record.
  Records& T(std::string_view text) {
    std::string r(128, '\0');
    r[0] = static_cast<char>(text.size() & 0xFF);
    r[1] = static_cast<char>(text.size() >> 8);
    r.replace(2, text.size(), text);
    bytes += r;
    return *this;
  }
  // Keeps only the low 16 bits, so -1 becomes FF FF; the check on record 9 relies on this.
  Records& I16(int v) {
    std::string r(128, '\0');
    r[0] = static_cast<char>(v & 0xFF);
    r[1] = static_cast<char>((v >> 8) & 0xFF);
    bytes += r;
    return *this;
  }
  // Going through uint32 keeps the two's-complement bits of negatives, so -150 is written as 6A FF
  // FF FF.
  Records& I32(std::int32_t v) {
    std::string r(128, '\0');
    auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) r[k] = static_cast<char>((u >> (8 * k)) & 0xFF);
    bytes += r;
    return *this;
  }
  // url, [target], kind, box, last vertex and its pairs
  Records& Region(std::string_view url, std::optional<std::string_view> target, int kind,
                  std::initializer_list<int> box, std::initializer_list<std::pair<int, int>> pairs) {
    T(url);
    // nullopt leaves out the target record, which is the shape of the 1.11 and unversioned
    // layouts; an empty string_view still writes an empty text record.
    if (target) T(*target);
    I16(kind);
    for (int b : box) I16(b);
    // The last vertex index is one less than the pair count, so a single (0,0) pair writes 0.
    I16(static_cast<int>(pairs.size()) - 1);
    for (auto [x, y] : pairs) I32(x).I32(y);
    return *this;
  }
  // The tail is five records: two empty texts, two -1 numbers and the end banner. An empty
  // document therefore has the six head records plus these five.
  Records& Tail() { return T("").T("").I16(-1).I16(-1).T(kEndBanner); }
};

// item counts from 1, so item 1 is bytes 0 to 127.
std::string Record(const std::string& bytes, int item) { return bytes.substr(128 * (item - 1), 128); }

// The int16 casts wrap any value outside -32768 to 32767.
RegionRecord Rect(std::string url, int top, int left, int height, int width) {
  RegionRecord r;
  r.url = std::move(url);
  r.kind = kKindRectangle;
  r.top = static_cast<std::int16_t>(top), r.left = static_cast<std::int16_t>(left);
  r.height = static_cast<std::int16_t>(height), r.width = static_cast<std::int16_t>(width);
  return r;
}

// Only the file name of the image path is stored. The six head records end with region count 0,
// and the five tail records follow, making 11.
TEST(ProjectWrite, EmptyDocumentIsElevenRecords) {
  Document doc;
  doc.image_path = "/home/u/pics/map.gif";
  auto bytes = EncodeProjectFile(doc);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(0).Tail().bytes);
  ASSERT_EQ(bytes->size(), 11u * 128);
  EXPECT_EQ(bytes->substr(0, 6), std::string("\x04\x00\x31\x2E\x32\x32", 6));
  // Record 7 is the tail's first empty text, so its length bytes are 0 0.
  EXPECT_EQ(Record(*bytes, 7).substr(0, 2), std::string("\0\0", 2));
  EXPECT_EQ(Record(*bytes, 9).substr(0, 2), "\xFF\xFF");
  EXPECT_EQ(Record(*bytes, 1).substr(6), std::string(122, '\0'));  // zero padding
}

// The image path is a Windows path, and it is still reduced to map.gif.
TEST(ProjectWrite, RegionBlocks) {
  Document doc;
  doc.image_path = "C:\\web\\pics\\map.gif";
  doc.props.default_URL = "http://x/";
  doc.props.map_name = "m";
  RegionRecord rect = Rect("a.html", 300, 150, 600, 900);
  rect.target = "_top";
  RegionRecord poly;
  poly.url = "p.html";
  poly.kind = kKindPolygon;
  poly.last_vertex = 4;
  const std::pair<int, int> pts[] = {{0, 0}, {150, 0}, {150, -150}, {0, 150}, {7, 8}};
  for (int j = 0; j < 5; ++j) poly.vertices[j] = {pts[j].first, pts[j].second};
  ASSERT_TRUE(doc.store.Append(rect));
  ASSERT_TRUE(doc.store.Append(poly));
  auto bytes = EncodeProjectFile(doc);
  ASSERT_TRUE(bytes);
  // The rectangle is written with kind 2, its box and one (0,0) vertex. The polygon is written
  // with kind 4, a box of four -1s and all five vertices, the last vertex index being 4.
  std::string expected = Records()
                             .T("1.22").T(kBeginBanner).T("map.gif").T("http://x/").T("m").I16(2)
                             .Region("a.html", "_top", 2, {300, 150, 600, 900}, {{0, 0}})
                             .Region("p.html", "", 4, {-1, -1, -1, -1},
                                     {{0, 0}, {150, 0}, {150, -150}, {0, 150}, {7, 8}})
                             .Tail().bytes;
  EXPECT_EQ(*bytes, expected);
}

// Each case spoils one text of an otherwise valid two-region document. The file holding "old" must
// still read "old" afterwards, showing that the check runs before anything is written.
TEST(ProjectWrite, RefusesTextsThatDoNotFitBeforeWriting) {
  TempFolder t;
  std::string path = t.File("p.zon");
  TempFolder::Write(path, "old");
  struct Case {
    std::function<void(Document&)> spoil;
    std::string error_start;
  };
  // 127 bytes is one more than the 126 that fit after the length. The map name and the default URL
  // are written even when they are empty, and the image path still fails on its 127-byte file name
  // once its folder is dropped.
  const Case cases[] = {
      {[](Document& d) { d.store.region(2).url = std::string(127, 'u'); }, "The URL of region 2 is longer"},
      {[](Document& d) { d.store.region(1).target = "\xE4\xB8\xAD"; }, "The target of region 1 holds a character"},
      {[](Document& d) { d.props.map_name = std::string(127, 'm'); }, "The map name is longer"},
      {[](Document& d) { d.props.default_URL = "\xFF"; }, "The default URL holds"},
      {[](Document& d) { d.image_path = "/x/" + std::string(127, 'i'); }, "The image file name is longer"},
  };
  for (const auto& c : cases) {
    Document doc;
    doc.image_path = "map.gif";
    doc.store.Append(Rect("a", 0, 0, 15, 15));
    doc.store.Append(Rect("b", 0, 0, 15, 15));
    c.spoil(doc);
    WriteOutcome out = WriteProjectFile(path, doc);
    EXPECT_FALSE(out.ok);
    // rfind with position 0 matches only at the start, so this is a prefix test of the error
    // message.
    EXPECT_EQ(out.error.rfind(c.error_start, 0), 0u) << out.error;
    EXPECT_EQ(TempFolder::Read(path), "old");
  }
  // 126 bytes in Windows-1252 fit, even when the UTF-8 text is longer.
  Document doc;
  doc.image_path = "map.gif";
  std::string euros;
  // 126 three-byte UTF-8 sequences make 378 bytes of UTF-8, yet the record still takes them.
  for (int i = 0; i < 126; ++i) euros += "\xE2\x82\xAC";
  doc.store.Append(Rect(euros, 0, 0, 15, 15));
  EXPECT_TRUE(WriteProjectFile(path, doc).ok);
}

// A path inside a missing folder and a path that is itself a folder both fail; the first must also
// explain why.
TEST(ProjectWrite, FailedWriteReportsAndKeepsNothing) {
  TempFolder t;
  Document doc;
  WriteOutcome out = WriteProjectFile(t.File("missing-folder/p.zon"), doc);
  EXPECT_FALSE(out.ok);
  EXPECT_FALSE(out.error.empty());
  out = WriteProjectFile(t.path(), doc);
  EXPECT_FALSE(out.ok);
}

// Region i has top -i, left -32768+i, height 32767-i and width i, which reaches both int16
// extremes. Odd regions target "_blank", and kinds cycle through 2+i%3, so regions 1, 2 and 3 get
// kinds 3, 4 and 2.
Document FullDocument() {
  Document doc;
  doc.image_path = "map.gif";
  doc.props.default_URL = "http://example.org/caf\xC3\xA9";
  doc.props.map_name = "\xE2\x82\xAC map";
  for (int i = 1; i <= kZonMaxRegions; ++i) {
    RegionRecord r = Rect("r" + std::to_string(i) + ".html", -i, -32768 + i, 32767 - i, i);
    r.target = i % 2 ? "_blank" : "";
    r.kind = static_cast<std::int16_t>(2 + i % 3);
    // Region 50 becomes a 101-vertex polygon. At j = 100 its vertex is (-100000000, 2147483600),
    // close to the int32 limits.
    if (i == 50) {
      r.kind = kKindPolygon;
      r.last_vertex = 100;
      for (int j = 0; j <= 100; ++j) r.vertices[j] = {-j * 1000000, j * 21474836};
    }
    EXPECT_TRUE(doc.store.Append(r));
  }
  return doc;
}

TEST(ProjectRead, FullDocumentRoundTrip) {
  TempFolder t;
  std::string path = t.File("full.zon");
  // The image file exists beside the project, so the stored name "map.gif" resolves to that full
  // path.
  TempFolder::Write(t.File("map.gif"), "GIF89a");
  Document doc = FullDocument();
  ASSERT_TRUE(WriteProjectFile(path, doc).ok);
  auto id = IdentifyProjectFile(path);
  EXPECT_EQ(id.project.verdict, ProjectVerdict::Sound);
  EXPECT_EQ(id.project.layout, ProjectLayout::Current);
  EXPECT_FALSE(id.converted);
  Document back;
  ASSERT_TRUE(ReadProjectFile(path, back));
  EXPECT_EQ(back.image_path, t.File("map.gif"));
  EXPECT_EQ(back.props.default_URL, doc.props.default_URL);
  EXPECT_EQ(back.props.map_name, doc.props.map_name);
  ASSERT_EQ(back.store.count(), kZonMaxRegions);
  for (int i = 1; i <= kZonMaxRegions; ++i) {
    const RegionRecord& want = doc.store.region(i);
    const RegionRecord& got = back.store.region(i);
    EXPECT_EQ(got.url, want.url);
    EXPECT_EQ(got.target, want.target);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.last_vertex, want.last_vertex);
    for (int j = 0; j <= want.last_vertex; ++j) {
      EXPECT_EQ(got.vertices[j], want.vertices[j]);
      // The store's outline must carry the same vertices as the region record, not just the record
      // itself.
      EXPECT_EQ(back.store.outline(i).vertices[j], want.vertices[j]);
    }
    EXPECT_EQ(back.store.outline(i).last_vertex, want.last_vertex);
  }
  // Writing the read document again gives the same bytes.
  EXPECT_EQ(EncodeProjectFile(back), EncodeProjectFile(doc));
}

TEST(ProjectRead, ImageItemResolution) {
  TempFolder t;
  TempFolder::Write(t.File("map.gif"), "GIF89a");
  struct Case {
    std::string item;
    std::string expected;
  };
  // Windows absolute paths and UNC paths keep only their file name. A relative Windows path keeps
  // its folders, turned into a slash path under the project folder. An absolute local path is kept
  // as it is.
  const Case cases[] = {
      {"map.gif", t.File("map.gif")},
      {"C:\\web\\pics\\map.gif", t.File("map.gif")},
      {"\\\\server\\share\\map.gif", t.File("map.gif")},
      {"pics\\map.gif", t.File("pics/map.gif")},
      {"/elsewhere/map.gif", "/elsewhere/map.gif"},
      {"sub/map.gif", t.File("sub/map.gif")},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveImageItem(c.item, t.File("p.zon")), c.expected) << c.item;
}

// The stored Windows path has no file beside the project. The read still succeeds and the image
// path points beside the project, but the regions and the default URL are dropped.
TEST(ProjectRead, MissingImageLeavesDocumentEmpty) {
  TempFolder t;
  std::string path = t.File("p.zon");
  TempFolder::Write(path, Records().T("1.22").T(kBeginBanner).T("C:\\web\\pics\\map.gif").T("u").T("m").I16(1)
                              .Region("a", "", 2, {1, 2, 3, 4}, {{0, 0}}).Tail().bytes);
  Document doc;
  EXPECT_TRUE(ReadProjectFile(path, doc));
  EXPECT_EQ(doc.image_path, t.File("map.gif"));
  EXPECT_EQ(doc.store.count(), 0);
  EXPECT_EQ(doc.props.default_URL, "");
}

// One verdict for Open, the command line and zonemark-compile: only a file
// whose items were all read in full is shown, even with a wrong end item.
TEST(ProjectRead, VerdictOnCurrentFiles) {
  TempFolder t;
  TempFolder::Write(t.File("map.gif"), "GIF89a");
  std::string path = t.File("p.zon");
  Records head = Records().T("1.22").T(kBeginBanner).T("map.gif").T("u").T("m").I16(2)
                     .Region("a", "", 2, {1, 2, 3, 4}, {{0, 0}})
                     .Region("b", "", 3, {1, 2, 3, 4}, {{0, 0}});
  // Records(head) copies head, so each case appends its own ending without changing the shared
  // prefix.
  std::string whole = Records(head).Tail().bytes;
  std::string long_text = whole;
  // Byte 3*128 is the low length byte of record 4, the default URL; 127 is more than the 126 bytes
  // a record can hold.
  long_text[3 * 128] = 127;  // the default URL's length runs past its record
  struct Case {
    std::string name;
    std::string bytes;
    ProjectVerdict verdict;
    int regions;  // in the document read
  };
  // Region 1 takes records 7 to 16 and region 2 takes 17 to 26. Cutting at 8*128+1 leaves one byte
  // of region 1's kind. Removing the last 128 bytes of head leaves region 2 without its last
  // record.
  const Case cases[] = {
      {"sound", whole, ProjectVerdict::Sound, 2},
      // The last item needs only its own bytes, not a whole record.
      {"end item without padding", whole.substr(0, whole.size() - 128 + 2 + kEndBanner.size()),
       ProjectVerdict::Sound, 2},
      {"wrong end item", Records(head).T("").T("").I16(-1).I16(-1).T("End").bytes, ProjectVerdict::WrongEndItem, 2},
      {"no end item", Records(head).T("").T("").I16(-1).I16(-1).bytes, ProjectVerdict::NotValid, 0},
      {"end item cut", whole.substr(0, whole.size() - 128 + 5), ProjectVerdict::NotValid, 0},
      {"no tail", head.bytes, ProjectVerdict::NotValid, 0},
      {"cut after region 1", head.bytes.substr(0, head.bytes.size() - 128), ProjectVerdict::NotValid, 0},
      {"cut in region 1", head.bytes.substr(0, 8 * 128 + 1), ProjectVerdict::NotValid, 0},
      {"cut after the image", head.bytes.substr(0, 3 * 128), ProjectVerdict::NotValid, 0},
      {"text longer than its record", long_text, ProjectVerdict::NotValid, 0},
      {"region count 101", Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(101).Tail().bytes,
       ProjectVerdict::NotValid, 0},
      {"region count -1", Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(-1).Tail().bytes,
       ProjectVerdict::NotValid, 0},
      {"last vertex 101", Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(1)
           .T("a").T("").I16(4).I16(0).I16(0).I16(0).I16(0).I16(101).Tail().bytes,
       ProjectVerdict::NotValid, 0},
  };
  // Every case goes through all three readers, which must agree on the verdict. With a wrong end
  // item, ReadProjectFile returns false yet still fills the document with both regions.
  for (const auto& c : cases) {
    TempFolder::Write(path, c.bytes);
    LoadedProject p = LoadProjectReadOnly(path);
    EXPECT_EQ(p.verdict, c.verdict) << c.name;
    EXPECT_EQ(p.document.store.count(), c.regions) << c.name;
    // A problem text is given exactly when the project is not valid.
    EXPECT_EQ(p.problem.empty(), p.valid()) << c.name << ": " << p.problem;
    auto id = IdentifyProjectFile(path);
    EXPECT_EQ(id.project.verdict, c.verdict) << c.name;
    EXPECT_FALSE(id.converted) << c.name;
    EXPECT_EQ(TempFolder::Read(path), c.bytes) << c.name << ": nothing is written";
    Document doc;
    EXPECT_EQ(ReadProjectFile(path, doc), c.verdict == ProjectVerdict::Sound) << c.name;
    EXPECT_EQ(doc.store.count(), c.regions) << c.name;
  }
  // The reason names what is wrong (zonemark-compile prints it).
  EXPECT_EQ(ParseProjectBytes(cases[10].bytes, path).problem, "its region count 101 is outside 0 to 100");
  EXPECT_EQ(ParseProjectBytes(cases[12].bytes, path).problem, "region 1's last vertex index 101 is outside 0 to 100");
  EXPECT_EQ(ParseProjectBytes(cases[6].bytes, path).problem, "region 2 is cut short");
  EXPECT_EQ(ParseProjectBytes(cases[7].bytes, path).problem,
            "region 1 is cut short or holds a text longer than its record");
}

TEST(ProjectRead, RefusesImplausibleValues) {
  TempFolder t;
  TempFolder::Write(t.File("map.gif"), "GIF89a");
  std::string path = t.File("p.zon");
  // The first three cases have a count above 100, a negative count, and a last vertex index of
  // 101. The fourth has a plain "Begin" where the begin banner belongs.
  const std::string cases[] = {
      Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(101).Tail().bytes,
      Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(-1).Tail().bytes,
      Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(1)
          .T("a").T("").I16(4).I16(0).I16(0).I16(0).I16(0).I16(101).Tail().bytes,
      Records().T("1.22").T("Begin").T("map.gif").T("").T("").I16(0).Tail().bytes,
  };
  for (const auto& bytes : cases) {
    TempFolder::Write(path, bytes);
    Document doc;
    EXPECT_FALSE(ReadProjectFile(path, doc));
    EXPECT_EQ(doc.store.count(), 0);
  }
  // A text length beyond a record is refused, not read from the next one.
  std::string bytes = Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(0).Tail().bytes;
  // This is the same overlong default URL length as in the verdict test, here applied to an empty
  // document.
  bytes[3 * 128] = 127;
  TempFolder::Write(path, bytes);
  Document doc;
  EXPECT_FALSE(ReadProjectFile(path, doc));
  // Version "1.12" without the begin banner is no project, for the editor
  // and the command-line compiler alike.
  const std::string v112 = Records().T("1.12").T("x").T("map.gif").T("").T("").I16(0).Tail().bytes;
  TempFolder::Write(path, v112);
  EXPECT_FALSE(ReadProjectFile(path, doc));
  EXPECT_FALSE(LoadProjectReadOnly(path).valid());
  EXPECT_FALSE(IdentifyProjectFile(path).valid());
  EXPECT_EQ(TempFolder::Read(path), v112);
}

// Layout 1.11 has no default URL, map name or target records, and no tail: the end banner follows
// the last region directly. Its polygon has four pairs, so its last vertex is 3.
std::string V111File() {
  return Records().T("1.11").T(kBeginBanner).T("C:\\web\\map.gif").I16(2)
      .Region("a.html", std::nullopt, 2, {300, 150, 600, 900}, {{0, 0}})
      .Region("p.html", std::nullopt, 4, {-1, -1, -1, -1}, {{0, 0}, {150, 0}, {0, 150}, {5, 5}})
      .T(kEndBanner).bytes;
}

// The unversioned layout starts with the image item, uses kinds 1, 2 and 3, and has no end item at
// all.
std::string UnversionedFile() {
  return Records().T("C:\\web\\map.gif").I16(3)
      .Region("r.html", std::nullopt, 1, {300, 150, 600, 900}, {{0, 0}})
      .Region("c.html", std::nullopt, 2, {0, 0, 300, 300}, {{0, 0}})
      .Region("p.html", std::nullopt, 3, {-1, -1, -1, -1}, {{0, 0}, {150, 0}, {0, 150}, {5, 5}})
      .bytes;
}

// The conversion fills in an empty default URL, an empty map name and an empty target for each
// region, and adds the tail. Here the Windows image item is kept exactly as stored.
TEST(ProjectIdentify, ConvertsV111InPlace) {
  TempFolder t;
  std::string path = t.File("old.zon");
  TempFolder::Write(path, V111File());
  auto id = IdentifyProjectFile(path);
  EXPECT_TRUE(id.valid());
  EXPECT_TRUE(id.converted);
  EXPECT_EQ(id.project.layout, ProjectLayout::V111);
  EXPECT_EQ(TempFolder::Read(path),
            Records().T("1.22").T(kBeginBanner).T("C:\\web\\map.gif").T("").T("").I16(2)
                .Region("a.html", "", 2, {300, 150, 600, 900}, {{0, 0}})
                .Region("p.html", "", 4, {-1, -1, -1, -1}, {{0, 0}, {150, 0}, {0, 150}, {5, 5}})
                .Tail().bytes);
  // Identifying again finds a current file and writes nothing.
  auto again = IdentifyProjectFile(path);
  EXPECT_TRUE(again.valid());
  EXPECT_FALSE(again.converted);
}

TEST(ProjectIdentify, ConvertsUnversionedInPlace) {
  TempFolder t;
  std::string path = t.File("oldest.zon");
  TempFolder::Write(path, UnversionedFile());
  TempFolder::Write(t.File("map.gif"), "GIF89a");
  auto id = IdentifyProjectFile(path);
  EXPECT_TRUE(id.valid());
  EXPECT_EQ(id.project.layout, ProjectLayout::Unversioned);
  // With map.gif present beside the project, the converted file stores just "map.gif", and kinds
  // 1, 2 and 3 become 2, 3 and 4.
  EXPECT_EQ(TempFolder::Read(path),
            Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(3)
                .Region("r.html", "", 2, {300, 150, 600, 900}, {{0, 0}})
                .Region("c.html", "", 3, {0, 0, 300, 300}, {{0, 0}})
                .Region("p.html", "", 4, {-1, -1, -1, -1}, {{0, 0}, {150, 0}, {0, 150}, {5, 5}})
                .Tail().bytes);
  Document doc;
  ASSERT_TRUE(ReadProjectFile(path, doc));
  ASSERT_EQ(doc.store.count(), 3);
  EXPECT_EQ(doc.store.region(1).kind, kKindRectangle);
  EXPECT_EQ(doc.store.region(2).kind, kKindCircle);
  EXPECT_EQ(doc.store.region(3).kind, kKindPolygon);
}

TEST(ProjectIdentify, InvalidFilesStayUnchanged) {
  TempFolder t;
  std::string v111 = V111File();
  std::string unversioned = UnversionedFile();
  struct Case {
    std::string name;
    std::optional<std::string> bytes;  // nullopt: no file at all
    bool first_item_unreadable;
  };
  std::string bad_kind = unversioned;
  // Record 4 of an unversioned file is the first region's kind, after the image item, the count
  // and the URL. 4 lies outside that layout's kinds.
  bad_kind[3 * 128] = 4;  // first region's kind 1 -> 4
  // This is 143 bytes: records 1 and 2 start with zero lengths and zero counts, and 15 stray bytes
  // follow.
  std::string brush(143, '\x55');  // a small binary file whose two records start with zero bytes
  brush[0] = brush[1] = brush[128] = brush[129] = '\0';
  std::string long_url = v111;
  // Record 5 of the 1.11 file is the first region's URL; a length of 127 overruns it.
  long_url[4 * 128] = 127;
  const Case cases[] = {
      {"missing", std::nullopt, false},
      {"empty", std::string(), true},
      {"one byte", std::string("\x05"), true},
      {"text", std::string("[General]\nKey=1\nThis is an ordinary text file.\n"), true},
      {"truncated 1.11", v111.substr(0, v111.size() - 128), false},
      {"1.11 without end", Records().T("1.11").T(kBeginBanner).T("x").I16(0).T("End").bytes, false},
      {"unversioned with extra record", unversioned + std::string(128, '\0'), false},
      {"unversioned truncated", unversioned.substr(0, unversioned.size() - 128), false},
      {"unversioned kind 4", bad_kind, false},
      {"unversioned control bytes", Records().T("a\nb").I16(0).bytes, false},
      {"unversioned count 101", Records().T("map.gif").I16(101).bytes, false},
      {"1.11 url too long", long_url, false},
      {"zeros", std::string(1000, '\0'), false},
      // Two zero bytes read as an empty image item with no regions.
      {"200 zero bytes", std::string(200, '\0'), false},
      {"brush file", brush, false},
      {"unversioned without image", Records().T("").I16(0).bytes, false},
      {"unversioned image item a bare folder", Records().T("C:\\web\\").I16(0).bytes, false},
      {"unversioned regions without image",
       Records().T("").I16(1).Region("r.html", std::nullopt, 1, {0, 0, 15, 15}, {{0, 0}}).bytes, false},
      {"1.11 without image", Records().T("1.11").T(kBeginBanner).T("").I16(0).T(kEndBanner).bytes, false},
  };
  for (const auto& c : cases) {
    std::string path = t.File("case.zon");
    std::filesystem::remove(path);
    if (c.bytes) TempFolder::Write(path, *c.bytes);
    int rewrites = 0;
    // The callback counts every rewrite attempt. None may happen for an invalid file.
    auto id = IdentifyProjectFile(path, [&](const std::string&, std::string_view, std::string*) {
      ++rewrites;
      return true;
    });
    EXPECT_FALSE(id.valid()) << c.name;
    EXPECT_EQ(rewrites, 0) << c.name;
    // Only the empty, one-byte and text files mark their first item as unreadable.
    EXPECT_EQ(id.project.first_item_unreadable, c.first_item_unreadable) << c.name;
    id = IdentifyProjectFile(path);
    if (c.bytes) EXPECT_EQ(TempFolder::Read(path), *c.bytes) << c.name;
    else EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    EXPECT_FALSE(LoadProjectReadOnly(path).valid()) << c.name;
  }
  // The temporary folder itself is not a project either.
  EXPECT_FALSE(IdentifyProjectFile(t.path()).valid());
}

// On read-only media or a full disk an older layout opens from memory, the
// file untouched, and the reason is kept for the user.
TEST(ProjectIdentify, OlderLayoutThatCannotBeRewrittenOpensFromMemory) {
  TempFolder t;
  struct Case {
    std::string bytes;
    int regions;
    std::string first_url;
  };
  for (const auto& [bytes, regions, first_url] : {Case{V111File(), 2, "a.html"}, Case{UnversionedFile(), 3, "r.html"}}) {
    std::string path = t.File("old.zon");
    TempFolder::Write(path, bytes);
    // The callback fails with a message. Identification still succeeds from memory, and
    // not_converted carries the message unchanged.
    auto id = IdentifyProjectFile(path, [](const std::string&, std::string_view, std::string* error) {
      *error = "Cannot create a file in '/media/cd': Read-only file system.";
      return false;
    });
    EXPECT_EQ(id.project.verdict, ProjectVerdict::Sound);
    EXPECT_FALSE(id.converted);
    EXPECT_EQ(id.not_converted, "Cannot create a file in '/media/cd': Read-only file system.");
    EXPECT_EQ(TempFolder::Read(path), bytes);
    ASSERT_EQ(id.project.document.store.count(), regions);
    EXPECT_EQ(id.project.document.store.region(1).kind, kKindRectangle);
    EXPECT_EQ(id.project.document.store.region(1).url, first_url);
  }
}

// The same on a real read-only file system (needs the right to mount one).
TEST(ProjectIdentify, OlderLayoutOnAReadOnlyFileSystem) {
  TempFolder t;
  const std::string mnt = t.File("media");
  std::filesystem::create_directory(mnt);
  // Mounting needs privileges, so the test is skipped where a tmpfs cannot be mounted.
  if (mount("zonemark-test", mnt.c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string path = mnt + "/old.zon";
  TempFolder::Write(path, V111File());
  TempFolder::Write(mnt + "/map.gif", "GIF89a");
  // IdentifyProjectFile runs only if the remount to read-only worked. The file is read and the
  // mount detached before any assertion, so a failing check neither leaves the mount in place nor
  // loses the tmpfs contents.
  bool read_only = mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  ProjectIdentification id;
  if (read_only) id = IdentifyProjectFile(path);
  std::string after = TempFolder::Read(path);
  umount2(mnt.c_str(), MNT_DETACH);
  ASSERT_TRUE(read_only);
  EXPECT_TRUE(id.valid());
  EXPECT_FALSE(id.converted);
  EXPECT_NE(id.not_converted.find("Read-only file system"), std::string::npos) << id.not_converted;
  EXPECT_EQ(after, V111File());
  EXPECT_EQ(id.project.document.store.count(), 2);
  EXPECT_EQ(id.project.document.image_path, mnt + "/map.gif");
}

// A name picked on this system keeps its backslashes; only stored Windows
// paths are split at them.
TEST(ProjectFileNames, BackslashesInLocalNames) {
  struct Case {
    std::string path, name;
  };
  const Case cases[] = {
      {"/home/u/we\\ird.gif", "we\\ird.gif"},
      {"/home/u/map.gif", "map.gif"},
      {"map.gif", "map.gif"},
      {"C:\\web\\pics\\map.gif", "map.gif"},
      {"\\\\server\\share\\map.gif", "map.gif"},
      {"/home/u/", ""},
  };
  // Only a path containing a drive letter or starting with two backslashes is split at
  // backslashes. A local name ending in a slash gives an empty name.
  for (const auto& c : cases) EXPECT_EQ(LocalFileName(c.path), c.name) << c.path;

  TempFolder t;
  const std::string image = t.File("we\\ird.gif");
  TempFolder::Write(image, "GIF89a");
  Document doc;
  doc.image_path = image;
  const std::string path = t.File("p.zon");
  ASSERT_TRUE(WriteProjectFile(path, doc).ok);
  // Record 3 starts with length 10, then the name with its backslash kept.
  EXPECT_EQ(Record(TempFolder::Read(path), 3).substr(0, 12), std::string("\x0A\0we\\ird.gif", 12));
  Document back;
  EXPECT_TRUE(ReadProjectFile(path, back));
  EXPECT_EQ(back.image_path, image);
}

// The image is looked for where the stored name points, and named so.
TEST(ProjectFileNames, ImageLookedForAndItsName) {
  TempFolder t;
  std::filesystem::create_directory(t.File("pics"));
  TempFolder::Write(t.File("pics/shop.gif"), "GIF89a");
  TempFolder::Write(t.File("odd\\name.gif"), "GIF89a");
  struct Case {
    std::string item, path, name;
  };
  // A relative Windows item becomes a slash path under the project folder whether or not the file
  // exists. A name that exists locally with a backslash keeps it. The reported name is relative to
  // the project folder, except for an absolute path, which is reported whole.
  const Case cases[] = {
      {"pics\\shop.gif", t.File("pics/shop.gif"), "pics/shop.gif"},
      {"pics\\gone.gif", t.File("pics/gone.gif"), "pics/gone.gif"},
      {"odd\\name.gif", t.File("odd\\name.gif"), "odd\\name.gif"},
      {"C:\\web\\shop.gif", t.File("shop.gif"), "shop.gif"},
      {"shop.gif", t.File("shop.gif"), "shop.gif"},
      {"/srv/pics/shop.gif", "/srv/pics/shop.gif", "/srv/pics/shop.gif"},
  };
  const std::string path = t.File("p.zon");
  for (const auto& c : cases) {
    TempFolder::Write(path, Records().T("1.22").T(kBeginBanner).T(c.item).T("").T("").I16(0).Tail().bytes);
    LoadedProject p = LoadProjectReadOnly(path);
    EXPECT_EQ(p.document.image_path, c.path) << c.item;
    EXPECT_EQ(p.image_name, c.name) << c.item;
  }
}

TEST(ProjectReadOnly, HugeFilesAreReadOnlyAsFarAsNeeded) {
  TempFolder t;
  std::string path = t.File("big.zon");
  // 5 MiB of 0x7F bytes are appended after a sound current file.
  const std::string junk(5u << 20, '\x7F');
  TempFolder::Write(path, Records().T("1.22").T(kBeginBanner).T("map.gif").T("").T("").I16(0).Tail().bytes + junk);
  // The current layout still reads as sound, because reading ends at the end item.
  EXPECT_EQ(LoadProjectReadOnly(path).verdict, ProjectVerdict::Sound);
  // An unversioned file has no end item, so trailing bytes make it implausible.
  std::string unversioned = UnversionedFile() + junk;
  TempFolder::Write(path, unversioned);
  EXPECT_FALSE(LoadProjectReadOnly(path).valid());
  EXPECT_FALSE(IdentifyProjectFile(path).valid());
  // An unchanged size shows that no conversion wrote to the file.
  EXPECT_EQ(std::filesystem::file_size(path), unversioned.size());
}

TEST(ProjectReadOnly, ReadsEveryLayoutWithoutWriting) {
  TempFolder t;
  std::string path = t.File("p.zon");
  struct Case {
    std::string bytes;
    ProjectLayout layout;
    std::string image_item;
    std::int16_t first_kind;
  };
  // The reported image item is the stored Windows path for 1.11, but "map.gif" for the unversioned
  // file. Its old kind 1 is reported as 2.
  const Case cases[] = {
      {V111File(), ProjectLayout::V111, "C:\\web\\map.gif", 2},
      {UnversionedFile(), ProjectLayout::Unversioned, "map.gif", 2},
      {Records().T("1.22").T(kBeginBanner).T("map.gif").T("u").T("m").I16(1)
           .Region("a", "t", 3, {1, 2, 3, 4}, {{0, 0}}).Tail().bytes,
       ProjectLayout::Current, "map.gif", 3},
  };
  for (const auto& c : cases) {
    TempFolder::Write(path, c.bytes);
    auto p = LoadProjectReadOnly(path);
    EXPECT_EQ(p.verdict, ProjectVerdict::Sound);
    EXPECT_EQ(p.layout, c.layout);
    EXPECT_EQ(p.image_item, c.image_item);
    // No map.gif exists, yet every layout resolves the image beside the project.
    EXPECT_EQ(p.document.image_path, t.File("map.gif"));
    EXPECT_EQ(p.document.store.region(1).kind, c.first_kind);
    EXPECT_EQ(TempFolder::Read(path), c.bytes);
  }
}

}  // namespace
}  // namespace zm

namespace zm {
namespace {

// The sample projects in the fixtures open in every layout and convert to
// the same current file.
TEST(ProjectFixtures, SampleProjectsOpen) {
  // ZONEMARK_FIXTURES is the build's fixture folder. Each sample is first loaded read-only in
  // place.
  const std::string dir = std::string(ZONEMARK_FIXTURES) + "/projects/";
  struct Case {
    const char* name;
    ProjectLayout layout;
    int regions;
  };
  const Case cases[] = {
      {"current.zon", ProjectLayout::Current, 3},
      {"empty.zon", ProjectLayout::Current, 0},
      {"v111.zon", ProjectLayout::V111, 2},
      {"unversioned.zon", ProjectLayout::Unversioned, 3},
  };
  for (const auto& c : cases) {
    auto p = LoadProjectReadOnly(dir + c.name);
    EXPECT_EQ(p.verdict, ProjectVerdict::Sound) << c.name;
    EXPECT_EQ(p.layout, c.layout) << c.name;
    EXPECT_EQ(p.document.store.count(), c.regions) << c.name;
    EXPECT_EQ(p.document.image_path, dir + "map.gif") << c.name;

    // IdentifyProjectFile runs on a copy in a temporary folder, together with the image, so the
    // fixture itself is never converted.
    TempFolder t;
    std::string copy = t.File(c.name);
    TempFolder::Write(copy, TempFolder::Read(dir + c.name));
    TempFolder::Write(t.File("map.gif"), TempFolder::Read(dir + "map.gif"));
    auto id = IdentifyProjectFile(copy);
    EXPECT_TRUE(id.valid()) << c.name;
    // Only files in an older layout are rewritten.
    EXPECT_EQ(id.converted, c.layout != ProjectLayout::Current) << c.name;
    Document doc;
    EXPECT_TRUE(ReadProjectFile(copy, doc)) << c.name;
    EXPECT_EQ(doc.store.count(), c.regions) << c.name;
    // The polygon keeps its finishing point in every layout.
    if (c.regions > 0) {
      const RegionRecord& last = doc.store.region(c.regions);
      EXPECT_EQ(last.kind, kKindPolygon) << c.name;
      EXPECT_EQ(last.last_vertex, 4) << c.name;
      EXPECT_EQ(last.vertices[3], (VertexPoint{-30, 900})) << c.name;
      EXPECT_EQ(last.vertices[4], (VertexPoint{40, 40})) << c.name;
    }
  }
}

}  // namespace
}  // namespace zm
