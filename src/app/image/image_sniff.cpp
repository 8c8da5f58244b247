/*
 * Recognises a picture from its leading bytes and reads the width and height its header states,
 * using small little- and big-endian readers over a std::string. SniffImageKind returns at the
 * first matching test, so the looser tests near its end only see files that no earlier signature
 * matched. StatedImageSize takes the coder name chosen there and reads that coder's offsets,
 * walking segments only for JPEG.
 */
#include "app/image/image_sniff.h"

#include <cstdint>

#include "core/image/header_isobmff.h"
#include "core/image/header_svg.h"
#include "core/image/image_size.h"

namespace zm::app {
namespace {

// The uint8_t cast makes bytes of 0x80 and above read as 128..255 rather than negative; e.g. bytes
// 0x34 0x12 give Le16 0x1234 and Be16 0x3412.
std::uint32_t Byte(const std::string& s, size_t at) { return std::uint8_t(s[at]); }
std::uint16_t Le16(const std::string& s, size_t at) { return std::uint16_t(Byte(s, at) | (Byte(s, at + 1) << 8)); }
std::uint32_t Le32(const std::string& s, size_t at) { return Le16(s, at) | (std::uint32_t(Le16(s, at + 2)) << 16); }
std::uint16_t Be16(const std::string& s, size_t at) { return std::uint16_t((Byte(s, at) << 8) | Byte(s, at + 1)); }
std::uint32_t Be32(const std::string& s, size_t at) { return (std::uint32_t(Be16(s, at)) << 16) | Be16(s, at + 2); }

// The first frame header (SOF0..SOF15 but DHT, JPG and DAC) of a JPEG.
std::optional<StatedSize> JpegFrameSize(const std::string& s) {
  // Starts past the two-byte start marker; nine bytes are needed from `at` because a frame
  // header's height and width sit at at+5 and at+7.
  size_t at = 2;
  while (at + 9 <= s.size()) {
    // A segment that does not begin with 0xFF means the walk has lost step, so no size is given.
    if (Byte(s, at) != 0xFF) return std::nullopt;
    const std::uint32_t marker = Byte(s, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone, with no length field, so only their two bytes are stepped over.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      at += 2;
      continue;
    }
    // The height is read at +5 and the width at +7, then given in width, height order.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return StatedSize{Be16(s, at + 7), Be16(s, at + 5)};
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the data
    // Other segments are skipped by their big-endian length, which counts its own two bytes but
    // not the marker; e.g. a length of 16 at offset 2 moves `at` to 20.
    at += 2 + Be16(s, at + 2);
  }
  return std::nullopt;
}

}  // namespace

SniffedKind SniffImageKind(const std::string& h) {
  // Compares exactly n bytes and is false for a shorter head.
  auto starts = [&](const char* magic, size_t n) { return h.size() >= n && h.compare(0, n, magic, n) == 0; };
  if (starts("GIF87a", 6) || starts("GIF89a", 6)) return {"GIF", kFormatGif};
  if (starts("\xFF\xD8\xFF", 3)) return {"JPEG", kFormatJpeg};
  if (starts("\x89PNG\r\n\x1A\n", 8)) return {"PNG", kFormatPng};
  if (starts("RIFF", 4) && h.size() >= 12 && h.compare(8, 4, "WEBP") == 0) return {"WEBP", kFormatWebp};
  switch (IsobmffImageKind(h)) {
    case IsobmffKind::Avif: return {"AVIF", kFormatAvif};
    case IsobmffKind::Heic: return {"HEIC", kFormatHeic};
    case IsobmffKind::None: break;
  }
  // A compressed SVG; the decoder inflates it and looks again.
  if (starts("\x1F\x8B", 2)) return {"SVGZ", kFormatSvg};
  if (LooksLikeSvg(h)) return {"SVG", kFormatSvg};
  if (starts("8BPS", 4)) return {"PSD", kFormatPsd};
  if (starts("\xD7\xCD\xC6\x9A", 4)) return {"WMF", kFormatWmf};
  // A metafile without the placeable header: type 1 or 2, header of 9 words.
  if (h.size() >= 18 && (Le16(h, 0) == 1 || Le16(h, 0) == 2) && Le16(h, 2) == 9 &&
      (Le16(h, 4) == 0x100 || Le16(h, 4) == 0x300))
    return {"WMF", kFormatWmf};
  // Any "BM" head of 18 bytes or more is a BMP; the info-header size at offset 14 picks the format
  // code, e.g. 40 gives kFormatBmp and 12 gives kFormatBmpOs2.
  if (h.size() >= 18 && starts("BM", 2)) {
    std::uint32_t header = Le32(h, 14);
    // The OS/2 1.x header is 12 bytes, OS/2 2.x mostly 64 (or 16).
    return {"BMP", (header == 12 || header == 64 || header == 16) ? kFormatBmpOs2 : kFormatBmp};
  }
  for (const char* os2 : {"BA", "CI", "CP", "IC", "PT"})
    if (h.size() >= 18 && starts(os2, 2)) return {"BMP", kFormatBmpOs2};
  if (h.size() >= 128 && Byte(h, 0) == 0x0A && Byte(h, 2) == 1) {
    std::uint32_t version = Byte(h, 1);
    std::uint32_t bits = Byte(h, 3);
    if ((version == 0 || (version >= 2 && version <= 5)) && (bits == 1 || bits == 2 || bits == 4 || bits == 8))
      return {"PCX", kFormatPcx};
  }
  // Targa has no signature: accept a plausible header and let its coder judge.
  if (h.size() >= 18) {
    std::uint32_t map_type = Byte(h, 1);
    std::uint32_t type = Byte(h, 2);
    std::uint32_t depth = Byte(h, 16);
    bool type_ok = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    bool depth_ok = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    // The width and height words at 12 and 14 must also be non-zero.
    if (map_type <= 1 && type_ok && depth_ok && Le16(h, 12) > 0 && Le16(h, 14) > 0) return {"TGA", kFormatTga};
  }
  // An empty coder with kFormatUnknown tells the caller the kind is not known.
  return {};
}

std::optional<StatedSize> StatedImageSize(const std::string& s, const SniffedKind& kind) {
  const std::string& c = kind.coder;
  if (c == "PNG" && s.size() >= 24) return StatedSize{Be32(s, 16), Be32(s, 20)};
  if (c == "GIF" && s.size() >= 10) return StatedSize{Le16(s, 6), Le16(s, 8)};
  if (c == "PSD" && s.size() >= 22) return StatedSize{Be32(s, 18), Be32(s, 14)};
  if (c == "JPEG") return JpegFrameSize(s);
  // SVGZ is not among these, so a compressed SVG gets no stated size here.
  if (c == "WEBP" || c == "AVIF" || c == "HEIC" || c == "SVG") {
    if (auto size = ReadImageSize(s)) return StatedSize{size->width, size->height};
    return std::nullopt;
  }
  if (c == "TGA" && s.size() >= 16) return StatedSize{Le16(s, 12), Le16(s, 14)};
  // PCX stores inclusive bounds, so xmin 0 and xmax 639 give 640; the long long cast lets a
  // maximum below its minimum give zero or less instead of wrapping.
  if (c == "PCX" && s.size() >= 12)
    return StatedSize{(long long)Le16(s, 8) - Le16(s, 4) + 1, (long long)Le16(s, 10) - Le16(s, 6) + 1};
  if (c == "BMP" && s.size() >= 26 && s.compare(0, 2, "BM") == 0) {
    // A 12-byte info header holds 16-bit sizes at 18 and 20; larger ones hold signed 32-bit sizes
    // at 18 and 22.
    if (Le32(s, 14) == 12) return StatedSize{Le16(s, 18), Le16(s, 20)};
    const std::int32_t height = std::int32_t(Le32(s, 22));  // negative for top-down rows
    // A height of -480 gives 480; negating in long long cannot overflow even for the most negative
    // int32. The width is kept signed as stored.
    return StatedSize{std::int32_t(Le32(s, 18)), height < 0 ? -(long long)height : height};
  }
  return std::nullopt;
}

}  // namespace zm::app
