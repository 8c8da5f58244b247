/*
 * Reads an image's pixel size from the first bytes of its file by matching each format's
 * signature, then reading width and height at that format's fixed offsets, or walking the segments
 * for JPEG. Every reader goes through Bytes, whose bounds check comes before each read, and
 * through Sized, which turns a non-positive or oversized result into nullopt. ISOBMFF and SVG
 * files go to their own header readers, and ParsePixelSize applies the same range to typed text
 * such as "640x480".
 */
#include "core/image/image_size.h"

#include <cstdint>

#include "core/frame/paths.h"
#include "core/image/header_isobmff.h"
#include "core/image/header_svg.h"

namespace zm {
namespace {

// Largest width or height accepted; Sized rejects anything above it, so its int casts never
// overflow.
constexpr std::int64_t kMaxSide = 100000;

struct Bytes {
  std::string_view b;
  // Written as at <= size and size - at >= n rather than at + n <= size, so a huge offset cannot
  // wrap around.
  bool Has(std::size_t at, std::size_t n) const { return at <= b.size() && b.size() - at >= n; }
  // Goes through unsigned char so bytes of 0x80 and up are not sign-extended; the uint32 result
  // keeps the shifts below unsigned.
  std::uint32_t U8(std::size_t at) const { return static_cast<unsigned char>(b[at]); }
  std::uint32_t Le16(std::size_t at) const { return U8(at) | (U8(at + 1) << 8); }
  std::uint32_t Be16(std::size_t at) const { return (U8(at) << 8) | U8(at + 1); }
  std::uint32_t Le24(std::size_t at) const { return Le16(at) | (U8(at + 2) << 16); }
  std::uint32_t Le32(std::size_t at) const { return Le16(at) | (Le16(at + 2) << 16); }
  std::uint32_t Be32(std::size_t at) const { return (Be16(at) << 16) | Be16(at + 2); }
  bool Is(std::size_t at, std::string_view s) const { return Has(at, s.size()) && b.substr(at, s.size()) == s; }
};

// Takes int64 so unsigned 32-bit header fields and BMP's negated heights arrive unchanged; e.g. 0
// x 10 or 100001 x 10 both give nullopt.
std::optional<PixelSize> Sized(std::int64_t w, std::int64_t h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelSize> Gif(const Bytes& f) {
  if (!f.Has(0, 10)) return std::nullopt;
  // Width and height, little-endian at bytes 6 and 8, right after the six-byte signature.
  return Sized(f.Le16(6), f.Le16(8));
}

std::optional<PixelSize> Png(const Bytes& f) {
  if (!f.Has(0, 24) || !f.Is(12, "IHDR")) return std::nullopt;
  // Big-endian width and height at 16 and 20; a value such as 0xFFFFFFFF is rejected by Sized
  // rather than wrapping into a negative int.
  return Sized(f.Be32(16), f.Be32(20));
}

std::optional<PixelSize> Jpeg(const Bytes& f) {
  // Starts after the two start bytes ReadImageSize already matched; each pass reads one marker at
  // `at`.
  std::size_t at = 2;
  while (f.Has(at, 2)) {
    if (f.U8(at) != 0xFF) return std::nullopt;
    std::uint32_t marker = f.U8(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Markers without a length.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    // Reaching end of image or start of scan before any frame header means no size is found.
    if (marker == 0xD9 || marker == 0xDA || !f.Has(at + 2, 2)) return std::nullopt;
    std::uint32_t length = f.Be16(at + 2);
    // The length counts its own two bytes; below 2 the segment would not move past its marker.
    if (length < 2) return std::nullopt;
    // C0 to CF carry the frame dimensions except C4, C8 and CC, which are skipped like any other
    // segment.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (!f.Has(at + 4, 5)) return std::nullopt;
      // After the length come one precision byte, then height at +5 and width at +7, hence the
      // swapped argument order.
      return Sized(f.Be16(at + 7), f.Be16(at + 5));
    }
    // Skips the marker's two bytes plus the segment, e.g. a length of 16 at offset 2 moves on to
    // 20.
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PixelSize> Bmp(const Bytes& f) {
  if (!f.Has(0, 18)) return std::nullopt;
  // Size of the header that follows the 14-byte file header; 12 selects 16-bit fields, 16 or more
  // the signed 32-bit ones.
  std::uint32_t header = f.Le32(14);
  if (header == 12) {  // OS/2 1.x
    if (!f.Has(18, 4)) return std::nullopt;
    return Sized(f.Le16(18), f.Le16(20));
  }
  if (header < 16 || !f.Has(18, 8)) return std::nullopt;
  auto width = static_cast<std::int32_t>(f.Le32(18));
  auto height = static_cast<std::int32_t>(f.Le32(22));  // negative: rows stored top-down
  // Widened before negating so a height of INT32_MIN becomes positive instead of overflowing; a
  // negative width stays negative and Sized rejects it.
  std::int64_t h = height;
  return Sized(width, h < 0 ? -h : h);
}

std::optional<PixelSize> WebP(const Bytes& f) {
  if (f.Is(12, "VP8 ")) {
    // Key frame: 3-byte tag, start code 9D 01 2A, then 14-bit width and height.
    if (!f.Has(20, 10) || !f.Is(23, "\x9D\x01\x2A")) return std::nullopt;
    // Only the low 14 bits of each 16-bit field are kept as the size.
    return Sized(f.Le16(26) & 0x3FFF, f.Le16(28) & 0x3FFF);
  }
  if (f.Is(12, "VP8L")) {
    if (!f.Has(20, 5) || f.U8(20) != 0x2F) return std::nullopt;
    std::uint32_t bits = f.Le32(21);
    // Both sizes are stored minus one, 14 bits each: bits 0 to 13 width, 14 to 27 height; e.g. a
    // stored 639 gives 640.
    return Sized((bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1);
  }
  if (f.Is(12, "VP8X")) {
    if (!f.Has(24, 6)) return std::nullopt;
    // 24-bit canvas sizes stored minus one, at 24 and 27.
    return Sized(std::int64_t(f.Le24(24)) + 1, std::int64_t(f.Le24(27)) + 1);
  }
  return std::nullopt;
}

}  // namespace

// Formats are tried in a fixed order by signature; bytes matching none give nullopt.
std::optional<PixelSize> ReadImageSize(std::string_view file_bytes) {
  Bytes f{file_bytes};
  if (f.Is(0, "GIF87a") || f.Is(0, "GIF89a")) return Gif(f);
  if (f.Is(0, "\x89PNG\r\n\x1A\n")) return Png(f);
  if (f.Is(0, "\xFF\xD8")) return Jpeg(f);
  if (f.Is(0, "BM")) return Bmp(f);
  if (f.Is(0, "RIFF") && f.Is(8, "WEBP")) return WebP(f);
  if (IsobmffImageKind(file_bytes) != IsobmffKind::None) return ReadIsobmffSize(file_bytes);
  if (LooksLikeSvg(file_bytes)) return ReadSvgHeader(file_bytes).size;
  return std::nullopt;
}

std::optional<PixelSize> ReadImageSizeOfFile(const std::string& path) {
  std::string bytes;
  // At most 1u << 20 bytes are read; a file that cannot be read gives nullopt.
  if (!ReadFileLimited(path, 1u << 20, bytes)) return std::nullopt;
  return ReadImageSize(bytes);
}

std::optional<PixelSize> ParsePixelSize(std::string_view text) {
  // The first x or X splits the text; only when neither appears is the two-byte UTF-8 sign
  // searched for.
  std::size_t sep = text.find_first_of("xX");
  std::size_t sep_len = 1;
  if (sep == std::string_view::npos) {
    sep = text.find("\xC3\x97");  // the multiplication sign
    sep_len = 2;
  }
  if (sep == std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view s) -> std::int64_t {
    // At most six digits, so the value stays below 1000000; an empty, longer or non-digit part
    // gives -1, which Sized rejects.
    if (s.empty() || s.size() > 6) return -1;
    std::int64_t v = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return -1;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  // E.g. "640x480" splits at 3 into 640 and 480; "1x2x3" fails because "2x3" is not a number, and
  // spaces are not accepted either.
  return Sized(number(text.substr(0, sep)), number(text.substr(sep + sep_len)));
}

}  // namespace zm
