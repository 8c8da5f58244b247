// Image sizes from file headers, on real files of every format and on
// headers cut short or lying.
#include "core/image/image_size.h"

#include <gtest/gtest.h>

namespace zm {
namespace {

// Joins a fixture name under the "/images/" folder of the fixture root, which the build passes in
// as ZONEMARK_FIXTURES.
std::string Fixture(const std::string& name) { return std::string(ZONEMARK_FIXTURES) + "/images/" + name; }

// ReadImageSizeOfFile returns an optional size. The first loop requires a size from every listed
// file and checks it. The second loop requires no size from formats with no reader and from files
// whose content is not a readable image. As the comments in the table note, the content decides,
// not the file extension.
TEST(ImageSize, RealFiles) {
  const std::pair<const char*, PixelSize> cases[] = {
      {"small.gif", {40, 30}},      {"small.png", {40, 30}},     {"small.jpg", {40, 30}},
      {"progressive.jpg", {43, 33}}, {"small.bmp", {40, 30}},     {"os2.bmp", {40, 30}},
      {"small.webp", {41, 31}},     {"lossless.webp", {42, 32}}, {"wide.gif", {600, 400}},
      {"truncated.jpg", {200, 150}},
      {"broken.gif", {40, 30}},  // the header alone states the size
      {"vector.bmp", {10, 10}},  // an SVG, whatever its name says
  };
  // ASSERT_TRUE stops the test at the first file with no size, so `*got` is never read from an
  // empty optional. Streaming the name makes a failure report its case.
  for (const auto& [name, size] : cases) {
    auto got = ReadImageSizeOfFile(Fixture(name));
    ASSERT_TRUE(got) << name;
    EXPECT_EQ(*got, size) << name;
  }
  for (const char* other : {"small.tga", "small.pcx", "small.psd", "text.gif", "nothing.gif"})
    EXPECT_FALSE(ReadImageSizeOfFile(Fixture(other))) << other;
}

// Runs header bytes through ReadImageSize with no file involved. The `s` literals build
// std::string objects that keep embedded zero bytes; a plain char pointer would stop at the first
// zero.
TEST(ImageSize, Headers) {
  using namespace std::string_literals;
  struct Case {
    const char* name;
    std::string bytes;
    // nullopt marks a header that must be rejected: cut short, zero-sized, too large, the wrong
    // chunk or marker, or a container of another kind.
    std::optional<PixelSize> size;
  };
  const Case cases[] = {
      {"gif", "GIF89a\x10\x01\x20\x00"s, PixelSize{272, 32}},
      {"gif_cut", "GIF89a\x10\x01\x20"s, std::nullopt},
      {"gif_zero", "GIF87a\x00\x00\x20\x00"s, std::nullopt},
      {"png", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x02\x80\0\0\x01\xE0"s, PixelSize{640, 480}},
      {"png_not_ihdr", "\x89PNG\r\n\x1A\n\0\0\0\x0DIDAT\0\0\x02\x80\0\0\x01\xE0"s, std::nullopt},
      {"png_huge", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\x7F\0\x02\x80\0\0\x01\xE0"s, std::nullopt},
      {"jpeg_after_app_segment", "\xFF\xD8\xFF\xE0\x00\x04xy\xFF\xFF\xC2\x00\x0B\x08\x01\xE0\x02\x80\x01"s,
       PixelSize{640, 480}},
      {"jpeg_dht_is_no_frame", "\xFF\xD8\xFF\xC4\x00\x07\x08\x01\xE0\x02\x80"s, std::nullopt},
      {"jpeg_scan_first", "\xFF\xD8\xFF\xDA\x00\x02"s, std::nullopt},
      {"jpeg_bad_length", "\xFF\xD8\xFF\xE1\x00\x01"s, std::nullopt},
      {"jpeg_not_a_marker", "\xFF\xD8\x00\x00"s, std::nullopt},
      {"bmp_top_down", "BM"s + std::string(12, '\0') + "\x28\0\0\0\x80\x02\0\0\x20\xFE\xFF\xFF"s, PixelSize{640, 480}},
      {"bmp_os2", "BM"s + std::string(12, '\0') + "\x0C\0\0\0\x80\x02\xE0\x01"s, PixelSize{640, 480}},
      {"bmp_header_too_small", "BM"s + std::string(12, '\0') + "\x08\0\0\0\x80\x02\0\0\xE0\x01\0\0"s, std::nullopt},
      {"webp_vp8x", "RIFF\0\0\0\0WEBPVP8X\0\0\0\0\0\0\0\0\x7F\x02\0\xDF\x01\0"s, PixelSize{640, 480}},
      {"webp_vp8_no_start_code", "RIFF\0\0\0\0WEBPVP8 \0\0\0\0\0\0\0\0\0\0\x80\x02\xE0\x01"s, std::nullopt},
      {"riff_wave", "RIFF\0\0\0\0WAVEfmt "s, std::nullopt},
      {"empty", ""s, std::nullopt},
  };
  // EXPECT_EQ compares whole optionals, so a rejecting case fails if any size comes back. A sized
  // case fails on nullopt or on a different size.
  for (const Case& c : cases) EXPECT_EQ(ReadImageSize(c.bytes), c.size) << c.name;
}

TEST(ImageSize, ParsedFromText) {
  EXPECT_EQ(ParsePixelSize("640x480"), (PixelSize{640, 480}));
  EXPECT_EQ(ParsePixelSize("1X1"), (PixelSize{1, 1}));
  // The literal is split after the escapes because a hex escape keeps consuming hex digits, and
  // the "2184" after it would be swallowed.
  EXPECT_EQ(ParsePixelSize("2184\xC3\x97" "2184"), (PixelSize{2184, 2184}));
  // Each case is rejected: a missing side, a zero or negative side, spaces around the separator,
  // an exponent, a fraction, and a side of 100001.
  for (const char* bad : {"", "640", "640x", "x480", "0x480", "640x-1", "640 x 480", "1e3x2", "100001x1", "64.0x48"})
    EXPECT_FALSE(ParsePixelSize(bad)) << bad;
}

}  // namespace
}  // namespace zm
