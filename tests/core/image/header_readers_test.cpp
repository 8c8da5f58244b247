// Picture sizes from AVIF/HEIC boxes and SVG root elements: tables of
// well-formed, cut short and hostile headers, and real files made by
// ImageMagick's convert.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/image/header_isobmff.h"
#include "core/image/header_svg.h"
#include "core/image/image_size.h"

namespace zm {
namespace {

using namespace std::string_literals;

// Writes v as four bytes, most significant first, the byte order of ISOBMFF box fields: 640
// (0x280) becomes 00 00 02 80.
std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}
// Builds a plain box whose 32-bit length counts its own 8-byte header (length plus a 4-character
// type) and the body, so an 8-byte body gives a length of 16; type must be exactly four characters
// for the length to be right.
std::string Box(const std::string& type, const std::string& body) { return Be32(8 + body.size()) + type + body; }
// A full box puts four zero bytes, version 0 and no flags, in front of its body.
std::string FullBox(const std::string& type, const std::string& body) { return Box(type, "\0\0\0\0"s + body); }
// The ftyp body is the major brand, a zero minor version, then exactly one compatible brand, which
// is enough to test a brand found only among the compatible ones.
std::string Ftyp(const std::string& major, const std::string& compatible = "mif1") {
  return Box("ftyp", major + "\0\0\0\0"s + compatible);
}
// Each ispe carries width then height as 32-bit big-endian values, so Ispe(640, 480) is a 20-byte
// box.
std::string Ispe(std::uint32_t w, std::uint32_t h) { return FullBox("ispe", Be32(w) + Be32(h)); }
// A meta box whose primary item 1 has the properties `indexes` (1-based) of `properties`.
std::string Meta(const std::string& properties, const std::string& indexes, std::uint16_t primary = 1) {
  // pitm names the primary item with a 16-bit big-endian ID.
  std::string pitm = FullBox("pitm", std::string{char(primary >> 8), char(primary & 0xFF)});
  // ipma holds one entry, always for item 1 whatever `primary` is, then a one-byte association
  // count and one byte per association; an empty `indexes` gives an entry with no associations.
  std::string ipma = FullBox("ipma", Be32(1) + "\0\x01"s + char(indexes.size()) + indexes);
  // pitm comes before iprp, and inside iprp the ipco with the properties comes before the ipma
  // that points into it by position.
  return FullBox("meta", pitm + Box("iprp", Box("ipco", properties) + ipma));
}

TEST(IsobmffSize, Headers) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<PixelSize> size;
  };
  // Property 1 is 64 by 64 and property 2 is 640 by 480, so the case that associates only index 2
  // shows that the associated ispe wins over the first one in the container.
  const std::string two_sizes = Ispe(64, 64) + Ispe(640, 480);
  // irot with body byte 1 is expected to swap width and height and byte 2 to keep them. The
  // cut-short and hostile cases must give no size rather than read past the bytes: a box length of
  // 1 announces a 64-bit size that is all ones here, and a length of 3 is smaller than its own
  // header. In ipma_count_lies the entry count says 9 and the association count says 255, yet only
  // one entry and one index byte follow; the size still comes from that one index.
  const Case cases[] = {
      {"avif", Ftyp("avif") + Meta(Ispe(640, 480), "\x01"), PixelSize{640, 480}},
      {"heic", Ftyp("heic") + Meta(Ispe(4032, 3024), "\x01"), PixelSize{4032, 3024}},
      {"avif_as_compatible_brand", Ftyp("mif1", "avif") + Meta(Ispe(7, 9), "\x01"), PixelSize{7, 9}},
      {"primary_item_takes_its_own_size", Ftyp("avif") + Meta(two_sizes, "\x02"), PixelSize{640, 480}},
      {"quarter_turn_swaps", Ftyp("heic") + Meta(Ispe(640, 480) + Box("irot", "\x01"), "\x01\x02"),
       PixelSize{480, 640}},
      {"half_turn_keeps", Ftyp("heic") + Meta(Ispe(640, 480) + Box("irot", "\x02"), "\x01\x02"),
       PixelSize{640, 480}},
      {"no_association_takes_first", Ftyp("avif") + Meta(Ispe(33, 44), "", 1), PixelSize{33, 44}},
      {"meta_after_other_boxes", Ftyp("avif") + Box("free", "xxxx") + Meta(Ispe(5, 6), "\x01"), PixelSize{5, 6}},
      {"mp4_is_no_picture", Ftyp("isom", "mp41") + Meta(Ispe(5, 6), "\x01"), std::nullopt},
      {"no_meta", Ftyp("avif") + Box("mdat", "xx"), std::nullopt},
      {"ispe_cut_short", Ftyp("avif") + Meta(FullBox("ispe", Be32(640)), "\x01"), std::nullopt},
      {"zero_size", Ftyp("avif") + Meta(Ispe(0, 480), "\x01"), std::nullopt},
      {"huge_size", Ftyp("avif") + Meta(Ispe(0xFFFFFFFF, 480), "\x01"), std::nullopt},
      {"index_past_the_properties", Ftyp("avif") + Meta(Ispe(1, 1), "\x7F"), std::nullopt},
      {"ipma_count_lies", Ftyp("avif") + FullBox("meta", FullBox("pitm", "\0\x01"s) +
                                                       Box("iprp", Box("ipco", Ispe(3, 4)) +
                                                                       FullBox("ipma", Be32(9) + "\0\x01\xFF\x01"s))),
       PixelSize{3, 4}},
      {"box_length_past_the_end", Ftyp("avif") + Be32(0x7FFFFFFF) + "meta" + "\0\0\0\0"s, std::nullopt},
      {"box_length_below_its_header", Ftyp("avif") + Be32(3) + "meta", std::nullopt},
      {"large_size_lies", Ftyp("avif") + Be32(1) + "meta" + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s, std::nullopt},
      {"ftyp_cut_short", "\0\0\0\x18" "ftypavif"s, std::nullopt},
      {"empty", ""s, std::nullopt},
  };
  // Every case goes through the generic ReadImageSize, which has to recognise the brand itself;
  // the case name labels a failing line.
  for (const Case& c : cases) EXPECT_EQ(ReadImageSize(c.bytes), c.size) << c.name;
  // The kind comes from the ftyp box alone; these inputs have no meta box at all.
  EXPECT_EQ(IsobmffImageKind(Ftyp("avif")), IsobmffKind::Avif);
  EXPECT_EQ(IsobmffImageKind(Ftyp("heic")), IsobmffKind::Heic);
  EXPECT_EQ(IsobmffImageKind(Ftyp("isom", "mp41")), IsobmffKind::None);
}

TEST(SvgSize, RootElements) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<PixelSize> size;
    const char* refusal;  // part of the reason, when refused
  };
  // Fractions round to the nearest pixel, so 40.5 gives 41 and 30.4 gives 30. A lone width or
  // height takes the other side from the viewBox ratio: 40 × 60 / 80 = 30, and 120 × 80 / 60 =
  // 160. The viewBox offsets play no part. With no usable size the picture is 300 by 150, and a
  // lone width without a viewBox keeps the 150 height. A null refusal marks text that must not be
  // taken for SVG at all.
  const Case cases[] = {
      {"width_and_height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"/>)", PixelSize{40, 30}, ""},
      {"px_units", R"(<svg width="40px" height='30px'>)", PixelSize{40, 30}, ""},
      {"fractions_round", R"(<svg width="40.5" height="30.4">)", PixelSize{41, 30}, ""},
      {"exponent", R"(<svg width="4e1" height="3E1">)", PixelSize{40, 30}, ""},
      {"spaces_around", "<svg\n  width = \" 40 \"\theight=\"30\" >", PixelSize{40, 30}, ""},
      {"viewbox_alone", R"(<svg viewBox="0 0 80 60">)", PixelSize{80, 60}, ""},
      {"viewbox_with_commas", R"(<svg viewBox="-5,-5, 80,60">)", PixelSize{80, 60}, ""},
      {"width_and_viewbox_ratio", R"(<svg width="40" viewBox="0 0 80 60">)", PixelSize{40, 30}, ""},
      {"height_and_viewbox_ratio", R"(<svg height="120" viewBox="0 0 80 60">)", PixelSize{160, 120}, ""},
      {"percent_is_as_if_absent", R"(<svg width="100%" height="100%" viewBox="0 0 80 60">)", PixelSize{80, 60}, ""},
      {"nothing_is_300_by_150", R"(<svg xmlns="http://www.w3.org/2000/svg">)", PixelSize{300, 150}, ""},
      {"width_alone", R"(<svg width="40">)", PixelSize{40, 150}, ""},
      {"bad_viewbox_ignored", R"(<svg viewBox="0 0 0 60">)", PixelSize{300, 150}, ""},
      {"prefixed_root", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="7" height="8">)", PixelSize{7, 8},
       ""},
      {"after_prolog",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a > b -->\n<!DOCTYPE svg [<!ENTITY e \"x>\">]>\n<svg width=\"9\" "
       "height=\"10\">",
       PixelSize{9, 10}, ""},
      {"centimetres_refused", R"(<svg width="10cm" height="5cm">)", std::nullopt, "width is given in cm"},
      {"em_height_refused", R"(<svg width="10" height="2em">)", std::nullopt, "height is given in em"},
      {"negative_refused", R"(<svg width="-10" height="20">)", std::nullopt, "not a positive number"},
      {"zero_refused", R"(<svg width="0" height="20">)", std::nullopt, "not a positive number"},
      {"words_refused", R"(<svg width="wide" height="20">)", std::nullopt, "not a positive number"},
      {"entity_refused", R"(<svg width="&w;" height="20">)", std::nullopt, "not a positive number"},
      {"far_too_large", R"(<svg width="1e300" height="20">)", std::nullopt, "too large"},
      {"under_a_pixel", R"(<svg width="0.2" height="20">)", std::nullopt, "less than a pixel"},
      {"cut_short_in_a_value", R"(<svg width="40" height="3)", std::nullopt, "cut short"},
      {"cut_short_after_name", "<svg", std::nullopt, "cut short"},
      {"html_is_no_svg", R"(<html width="40" height="30">)", std::nullopt, nullptr},
      {"svg_in_a_comment_only", "<!-- <svg width=\"1\" height=\"1\"> -->", std::nullopt, nullptr},
      {"unclosed_comment", "<!-- <svg width=\"1\" height=\"1\">", std::nullopt, nullptr},
      {"text_first", "hello <svg width=\"1\" height=\"1\">", std::nullopt, nullptr},
      {"svgz_is_compressed", "\x1F\x8B\x08\x00"s, std::nullopt, nullptr},
  };
  // Each text is checked three ways: the size and refusal from the SVG reader, recognition, and
  // the generic entry point.
  for (const Case& c : cases) {
    const SvgHeader header = ReadSvgHeader(c.text);
    EXPECT_EQ(header.size, c.size) << c.name;
    // Only a part of the refusal wording is matched, so the message can carry more detail around
    // it; a null refusal instead requires that the text is not recognised as SVG.
    if (c.refusal) EXPECT_NE(header.refusal.find(c.refusal), std::string::npos) << c.name << ": " << header.refusal;
    else EXPECT_FALSE(LooksLikeSvg(c.text)) << c.name;
    // The generic reader must reach the same answer as the SVG reader, refusals included.
    EXPECT_EQ(ReadImageSize(c.text), c.size) << c.name;
  }
}

TEST(SvgSize, SizeAttributesAreFoundForReplacement) {
  // viewBox sits between the two size attributes so that the offsets must skip it.
  const std::string text = R"(<svg width="10" viewBox="0 0 1 1" height="20">)";
  const SvgHeader header = ReadSvgHeader(text);
  // root_name_end is the offset just past the root element's name, here "<svg".
  EXPECT_EQ(header.root_name_end, 4u);
  ASSERT_EQ(header.size_attributes.size(), 2u);
  // Each entry is an (offset, length) pair into the text that covers the whole attribute, quotes
  // included, in the order the attributes appear.
  EXPECT_EQ(text.substr(header.size_attributes[0].first, header.size_attributes[0].second), R"(width="10")");
  EXPECT_EQ(text.substr(header.size_attributes[1].first, header.size_attributes[1].second), R"(height="20")");
}

// Deeply nested or endless text costs one pass.
TEST(SvgSize, HostileTextsEnd) {
  // A megabyte of '<' that never opens a real element.
  EXPECT_FALSE(ReadSvgHeader(std::string(1 << 20, '<')).size);
  // A root element whose attribute name never ends.
  EXPECT_FALSE(ReadSvgHeader("<svg " + std::string(1 << 20, 'a')).size);
  // A comment opened at the very end and never closed.
  EXPECT_FALSE(ReadSvgHeader(std::string(1 << 19, ' ') + "<!--").size);
  std::string many_attributes = "<svg";
  // Repeated width attributes followed by a height must still end in a size.
  for (int i = 0; i < 100000; ++i) many_attributes += " width=\"1\"";
  EXPECT_TRUE(ReadSvgHeader(many_attributes + " height=\"2\">").size);
}

// Real files of each new kind, made by ImageMagick's convert.
TEST(ImageSize, FilesMadeByConvert) {
  // The process ID keeps runs that happen at the same time out of each other's folders.
  const auto dir = std::filesystem::temp_directory_path() / ("zm-header-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string svg = (dir / "drawing.svg").string();
  // The unnamed stream is flushed and closed at the end of this statement, so the file is complete
  // before it is read.
  std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="41" height="31"/>)";
  struct Case {
    const char* file;
    PixelSize size;
  };
  // Each kind gets its own size, so a reader that mixed up the kinds would fail.
  for (const Case& c : {Case{"small.webp", {41, 31}}, Case{"small.avif", {43, 33}}, Case{"small.heic", {44, 34}}}) {
    const std::string path = (dir / c.file).string();
    // The path is single-quoted for the shell, and the tool's error output is discarded.
    const std::string command = "convert -size " + std::to_string(c.size.width) + "x" + std::to_string(c.size.height) +
                                " xc:red '" + path + "' 2>/dev/null";
    // A missing or failing convert stops the test here, with the command shown.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(ReadImageSizeOfFile(path), c.size) << c.file;
  }
  // The SVG file was written by this test rather than by convert.
  EXPECT_EQ(ReadImageSizeOfFile(svg), (PixelSize{41, 31}));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zm
