// The extension trailer after a project's end item: region texts that the
// records have no room for, kept where readers of the records never look.
#include "core/document/project_trailer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/document/project_file.h"
#include "core/frame/paths.h"
#include "core/frame/temp_folder.h"

namespace zm {
namespace {

using test::TempFolder;

// The tests pass bytes straight to the parser, so no file at this path is needed.
const std::string kPath = "/nonexistent/p.zon";

// Builds a region with the four box fields narrowed to 16 bits. Polygons pass -1 for all four, as
// in Example.
RegionRecord Box(std::string url, int kind, int top, int left, int height, int width) {
  RegionRecord r;
  r.url = std::move(url);
  r.kind = static_cast<std::int16_t>(kind);
  r.top = static_cast<std::int16_t>(top), r.left = static_cast<std::int16_t>(left);
  r.height = static_cast<std::int16_t>(height), r.width = static_cast<std::int16_t>(width);
  return r;
}

// The worked example's regions: products (rectangle), contact (circle), map (polygon).
Document Example(bool with_texts) {
  Document doc;
  doc.image_path = "/web/shop.gif";
  doc.props.map_name = "shop";
  RegionRecord rect = Box("products.htm", kKindRectangle, 300, 150, 750, 1500);
  RegionRecord circle = Box("contact.htm", kKindCircle, 1500, 1500, 900, 900);
  circle.target = "main";
  RegionRecord poly = Box("map.htm", kKindPolygon, -1, -1, -1, -1);
  // last_vertex is an index, so 3 means the four vertices 0 to 3 below are used.
  poly.last_vertex = 3;
  poly.vertices[0] = {300, 1500}, poly.vertices[1] = {1200, 1500}, poly.vertices[2] = {750, 2250};
  poly.vertices[3] = {900, 2400};
  // The texts change only the trailer: WorkedExampleLayout checks that both variants encode the
  // same record bytes.
  if (with_texts) {
    rect.alt = "Products";
    circle.alt = "Contact us";
    circle.title = "Opening hours";
  }
  doc.store.Append(rect);
  doc.store.Append(circle);
  doc.store.Append(poly);
  return doc;
}

// A failed encode is reported as a test failure and yields an empty string, so the calling test
// keeps running.
std::string Encode(const Document& doc) {
  auto bytes = EncodeProjectFile(doc);
  EXPECT_TRUE(bytes);
  return bytes.value_or("");
}

// Lays out a 128-byte text record: the length in byte 0, byte 1 zero, the text from byte 2, and
// zero padding. For example, "The End" gives 7 in byte 0 and seven text bytes starting at byte 2.
std::string TextRecord(std::string_view text) {
  std::string r(128, '\0');
  r[0] = static_cast<char>(text.size());
  r.replace(2, text.size(), text);
  return r;
}

// Writes v as four little-endian bytes at the start of a zeroed 128-byte record; 0x01020304 gives
// the bytes 04 03 02 01.
std::string Int32Record(std::uint32_t v) {
  std::string r(128, '\0');
  for (int k = 0; k < 4; ++k) r[k] = static_cast<char>((v >> (8 * k)) & 0xFF);
  return r;
}

// A trailer built by hand: banner, length, CRC, payload records, end banner.
std::string Trailer(std::string_view payload, std::uint32_t crc, std::uint32_t length) {
  // The length and CRC are taken as given, so tests can build trailers whose claims are false. The
  // 80-byte worked payload fills one padded record, which makes a five-record, 640-byte trailer.
  std::string t = TextRecord(kTrailerBanner) + Int32Record(length) + Int32Record(crc);
  // An empty payload adds no records, leaving only the banner, length, CRC and end banner.
  for (std::size_t at = 0; at < payload.size(); at += 128) {
    std::string r(128, '\0');
    r.replace(0, std::min<std::size_t>(128, payload.size() - at), payload.substr(at, 128));
    t += r;
  }
  return t + TextRecord(kTrailerEndBanner);
}
// The length record holds the payload's true size.
std::string Trailer(std::string_view payload, std::uint32_t crc) {
  return Trailer(payload, crc, static_cast<std::uint32_t>(payload.size()));
}

TEST(Crc32, IeeeCheckValue) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // The CRC of no bytes is zero.
  EXPECT_EQ(Crc32(""), 0u);
}

TEST(ProjectTrailer, NoTextsWritesExactlyTheRecords) {
  const std::string plain = Encode(Example(false));
  // The file ends with its end item.
  EXPECT_EQ(plain.size() % 128, 0u);
  // The last record must be the end item, so nothing was appended after it.
  EXPECT_EQ(plain.substr(plain.size() - 128, 24), TextRecord(kEndBanner).substr(0, 24));
  // Unknown keys that are empty objects count as none.
  Document doc = Example(false);
  // An ext of "{}" on a region and "{}" as the extension keys carry nothing, so no trailer may be
  // written and the bytes must equal plain.
  doc.store.region(1).ext = "{}";
  doc.extension_keys = "{}";
  EXPECT_EQ(Encode(doc), plain);
}

TEST(ProjectTrailer, WorkedExampleLayout) {
  const std::string plain = Encode(Example(false));
  const std::string full = Encode(Example(true));
  // The records are untouched; the trailer follows the end item.
  ASSERT_GT(full.size(), plain.size());
  // The records part must match the textless encoding byte for byte.
  EXPECT_EQ(full.substr(0, plain.size()), plain);
  // There is one entry per region in store order, with an empty object for a region without texts;
  // alt comes before title.
  const std::string payload =
      R"({"regions":[{"alt":"Products"},{"alt":"Contact us","title":"Opening hours"},{}]})";
  // The trailer's CRC covers every record byte up to and including the end item.
  EXPECT_EQ(full.substr(plain.size()), Trailer(payload, Crc32(plain)));
  EXPECT_EQ(TrailerPayload(Example(true)), payload);
}

TEST(ProjectTrailer, RecordsOnlyReaderSeesTheSameDocument) {
  const std::string full = Encode(Example(true));
  const std::string records = Encode(Example(false));
  LoadedProject with = ParseProjectBytes(full, kPath);
  // Cutting the bytes at the records' length gives what a reader that stops at the end item sees.
  LoadedProject without = ParseProjectBytes(full.substr(0, records.size()), kPath);
  ASSERT_EQ(with.verdict, ProjectVerdict::Sound);
  ASSERT_EQ(without.verdict, ProjectVerdict::Sound);
  ASSERT_EQ(with.document.store.count(), 3);
  for (int i = 1; i <= 3; ++i) {
    RegionRecord a = with.document.store.region(i);
    // With the texts cleared, both loads must be identical, so the trailer adds nothing that a
    // records-only reader would get differently.
    a.alt.clear(), a.title.clear();
    EXPECT_EQ(a, without.document.store.region(i)) << "region " << i;
  }
  EXPECT_EQ(with.document.store.region(1).alt, "Products");
  EXPECT_EQ(with.document.store.region(2).title, "Opening hours");
  EXPECT_EQ(with.document.store.region(3).alt, "");
  // texts_dropped stays false because the trailer matches its records.
  EXPECT_FALSE(with.texts_dropped);
}

TEST(ProjectTrailer, TextsAndUnknownKeysRoundTrip) {
  Document doc = Example(true);
  // Quotes, angle brackets, the ampersand, newline, tab and multi-byte UTF-8 must all survive
  // escaping.
  doc.store.region(3).alt = "Carte du caf\xC3\xA9 \"Chez <Nous>\" & co\n\t\xF0\x9F\x97\xBA";
  // The ext and extension-key strings are compared whole, so the nesting, null and 2.5 must come
  // back unchanged.
  doc.store.region(3).ext = R"({"lang":"fr","note":{"by":[1,2.5,null]}})";
  doc.extension_keys = R"({"future":true})";
  LoadedProject back = ParseProjectBytes(Encode(doc), kPath);
  ASSERT_EQ(back.verdict, ProjectVerdict::Sound);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(back.document.store.region(i), doc.store.region(i)) << "region " << i;
  EXPECT_EQ(back.document.extension_keys, doc.extension_keys);
  // Only unknown top-level keys: a trailer all the same.
  Document keys_only = Example(false);
  keys_only.extension_keys = R"({"future":true})";
  // With no region texts at all, the unknown top-level keys alone still produce a trailer.
  EXPECT_EQ(ParseProjectBytes(Encode(keys_only), kPath).document.extension_keys, R"({"future":true})");
}

TEST(ProjectTrailer, TrailerForOtherRecordsIsDroppedWithTheNotice) {
  const std::string records = Encode(Example(false));
  const std::string payload = R"({"regions":[{"alt":"A"},{"alt":"B"},{"alt":"C"}]})";
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string rewritten = records;
  // Byte 2 is the first text byte of a text record, so this changes the records without changing
  // their size; only the CRC shows that the trailer is stale.
  rewritten[128 * 6 + 2] = 'P';  // region 1's URL, changed by a program that drops the texts
  // Each case is a trailer whose CRC or entry count does not fit the records before it: three
  // regions against two or four entries, or a CRC that differs by one bit.
  const Case cases[] = {
      {"crc_of_other_records", rewritten + Trailer(payload, Crc32(records))},
      {"wrong_crc", records + Trailer(payload, Crc32(records) ^ 1)},
      {"fewer_entries", records + Trailer(R"({"regions":[{"alt":"A"},{}]})", Crc32(records))},
      {"more_entries", records + Trailer(R"({"regions":[{},{},{},{}]})", Crc32(records))},
  };
  for (const Case& c : cases) {
    LoadedProject p = ParseProjectBytes(c.bytes, kPath);
    EXPECT_EQ(p.verdict, ProjectVerdict::Sound) << c.name;
    EXPECT_TRUE(p.texts_dropped) << c.name;
    ASSERT_EQ(p.document.store.count(), 3) << c.name;
    // A mismatched trailer loads no text at all, not even the entries that would fit.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(p.document.store.region(i).alt, "") << c.name;
  }
  // The same trailer on its own records loads.
  LoadedProject ok = ParseProjectBytes(records + Trailer(payload, Crc32(records)), kPath);
  EXPECT_FALSE(ok.texts_dropped);
  EXPECT_EQ(ok.document.store.region(3).alt, "C");
}

TEST(ProjectTrailer, AnythingElseAfterTheEndItemIsIgnoredQuietly) {
  const std::string records = Encode(Example(false));
  const std::uint32_t crc = Crc32(records);
  const std::string good = R"({"regions":[{"alt":"A"},{},{}]})";
  struct Case {
    const char* name;
    std::string tail;
  };
  // None of these tails starts with the exact trailer banner, so they are not treated as a
  // trailer. The last case reuses a valid trailer's remaining records under a different banner
  // text.
  const Case cases[] = {
      {"garbage", std::string(300, '\x5A')},
      {"one_stray_byte", std::string(1, '\x14')},
      {"other_version", TextRecord("Zonemark Extension 2") + Trailer(good, crc).substr(128)},
  };
  for (const Case& c : cases) {
    LoadedProject p = ParseProjectBytes(records + c.tail, kPath);
    EXPECT_EQ(p.verdict, ProjectVerdict::Sound) << c.name;
    EXPECT_FALSE(p.texts_dropped) << c.name;
    EXPECT_FALSE(p.texts_damaged) << c.name;
    EXPECT_EQ(p.document.store.count(), 3) << c.name;
    EXPECT_EQ(p.document.store.region(1).alt, "") << c.name;
  }
  // Bytes after a whole trailer do not matter.
  LoadedProject extra = ParseProjectBytes(records + Trailer(good, crc) + "more", kPath);
  EXPECT_EQ(extra.document.store.region(1).alt, "A");
}

// A trailer that begins but cannot be read whole: the regions open, no text
// is loaded, and the reader says the texts are damaged, never that there
// were none.
TEST(ProjectTrailer, ADamagedTrailerLoadsNoTextsAndSaysSo) {
  const std::string records = Encode(Example(false));
  const std::uint32_t crc = Crc32(records);
  const std::string good = R"({"regions":[{"alt":"A"},{},{}]})";
  // whole is five records, 640 bytes: the banner, length, CRC, one payload record holding the
  // 31-byte good payload, and the end banner.
  const std::string whole = Trailer(good, crc);
  // A hundred nested arrays inside an otherwise valid payload, more nesting than the reader
  // accepts.
  std::string deep = R"({"regions":[{},{},{}],"x":)" + std::string(100, '[') + std::string(100, ']') + "}";
  struct Case {
    const char* name;
    std::string tail;
  };
  // The offsets follow the five records: 130 stops two bytes into the length, 394 ten bytes into
  // the payload, 512 before the end banner and 520 eight bytes into it. Ten bytes of the banner
  // already count as a trailer begun, unlike the stray byte in the previous test. A length of 200
  // needs two payload records where only one was written, and 0xFFFFFFF0 is negative as a signed
  // 32-bit value.
  const Case cases[] = {
      {"cut_in_banner", whole.substr(0, 10)},
      {"banner_only", TextRecord(kTrailerBanner)},
      {"cut_in_length", whole.substr(0, 128 + 2)},
      {"cut_in_payload", whole.substr(0, 128 * 3 + 10)},
      {"no_end_banner", whole.substr(0, 128 * 4)},
      {"cut_in_end_banner", whole.substr(0, whole.size() - 120)},
      {"length_zero", Trailer("", crc, 0)},
      {"length_over_limit", Trailer(good, crc, (1u << 20) + 1)},
      {"length_negative", Trailer(good, crc, 0xFFFFFFF0u)},
      {"length_longer_than_records", Trailer(good, crc, 200)},
      {"not_json", Trailer("{\"regions\":[", crc)},
      {"not_an_object", Trailer("[1,2,3]", crc)},
      {"no_regions", Trailer("{\"texts\":[]}", crc)},
      {"entry_not_object", Trailer(R"({"regions":[{},"x",{}]})", crc)},
      {"alt_not_text", Trailer(R"({"regions":[{"alt":5},{},{}]})", crc)},
      {"bad_utf8", Trailer("{\"regions\":[{\"alt\":\"\xC3\"},{},{}]}", crc)},
      {"too_deep", Trailer(deep, crc)},
  };
  for (const Case& c : cases) {
    LoadedProject p = ParseProjectBytes(records + c.tail, kPath);
    EXPECT_EQ(p.verdict, ProjectVerdict::Sound) << c.name;
    // Damage is reported separately from a mismatch: texts_damaged is set and texts_dropped is
    // not.
    EXPECT_TRUE(p.texts_damaged) << c.name;
    EXPECT_FALSE(p.texts_dropped) << c.name;
    EXPECT_EQ(p.document.store.count(), 3) << c.name;
    EXPECT_EQ(p.document.store.region(1).alt, "") << c.name;
  }
}

TEST(ProjectTrailer, WrongEndItemReadsNoTrailer) {
  std::string records = Encode(Example(false));
  const std::uint32_t crc = Crc32(records);
  // The CRC was taken before the last record was replaced, so a trailer that was read would
  // mismatch. texts_dropped staying false shows that the trailer is not read at all.
  records.replace(records.size() - 128, 128, TextRecord("The End"));
  LoadedProject p = ParseProjectBytes(records + Trailer(R"({"regions":[{"alt":"A"},{},{}]})", crc), kPath);
  EXPECT_EQ(p.verdict, ProjectVerdict::WrongEndItem);
  EXPECT_EQ(p.document.store.region(1).alt, "");
  EXPECT_FALSE(p.texts_dropped);
}

TEST(ProjectTrailer, ShorterDocumentOverLongerFileLeavesNoTrailer) {
  TempFolder dir;
  const std::string path = dir.path() + "/shop.zon";
  // The first write leaves a file with a trailer, longer than the second write.
  ASSERT_TRUE(WriteProjectFile(path, Example(true)).ok);
  Document shorter = Example(false);
  shorter.store.RemoveAt(3);
  ASSERT_TRUE(WriteProjectFile(path, shorter).ok);
  std::string on_disk;
  ASSERT_TRUE(ReadFileLimited(path, 1 << 20, on_disk));
  // The file must be cut to the new length; otherwise bytes of the old trailer would follow the
  // new end item.
  EXPECT_EQ(on_disk, Encode(shorter));
  LoadedProject back = LoadProjectReadOnly(path);
  EXPECT_EQ(back.document.store.count(), 2);
  EXPECT_FALSE(back.texts_dropped);
}

TEST(ProjectTrailer, OverlongPayloadIsRefusedBeforeWriting) {
  Document doc = Example(true);
  // Control characters are written as \u0001 escapes: six bytes each.
  for (int i = 1; i <= 3; ++i) doc.store.region(i).alt = std::string(200000, '\x01');
  std::string error;
  // Encoding must fail with an error naming the length instead of producing bytes.
  EXPECT_FALSE(EncodeProjectFile(doc, &error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

TEST(ProjectTrailer, TextsMoveWithTheirRegionAndNewSlotsStartEmpty) {
  RegionStore store;
  for (const char* alt : {"one", "two", "three"}) {
    RegionRecord r = Box(std::string(alt) + ".htm", kKindRectangle, 0, 0, 15, 15);
    r.alt = alt;
    r.title = std::string("tip ") + alt;
    r.ext = R"({"k":1})";
    store.Append(r);
  }
  // Moving region 3 to the front gives the order three, one, two; moving region 1 to the back then
  // restores one, two, three.
  store.MoveToFront(3);
  EXPECT_EQ(store.region(1).alt, "three");
  EXPECT_EQ(store.region(2).alt, "one");
  store.MoveToBack(1);
  EXPECT_EQ(store.region(3).title, "tip three");
  // Removing region 3 lowers the count to two but leaves slot 3 as it was.
  store.RemoveAt(3);
  // The stale slot beyond the count still holds "three"; a drawing that
  // takes it starts with no texts.
  ASSERT_TRUE(store.Grow());
  EXPECT_EQ(store.region(3).alt, "");
  EXPECT_EQ(store.region(3).title, "");
  EXPECT_EQ(store.region(3).ext, "");

  Document doc;
  doc.store = store;
  doc.extension_keys = R"({"future":1})";
  // ClearDocumentData must empty the region texts and the extension keys as well.
  doc.ClearDocumentData();
  EXPECT_EQ(doc.store.region(1).alt, "");
  EXPECT_EQ(doc.extension_keys, "");
}

}  // namespace
}  // namespace zm
