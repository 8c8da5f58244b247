// An image's size in pixels read from the first bytes of its file (GIF, PNG,
// JPEG, BMP, WebP, AVIF and HEIC, SVG in CSS pixels), without decoding it: what the HTML5 writer needs when
// no image is loaded (zonemark-compile).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zm {

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// The size a file's header states; nullopt for another format, a header cut
// short, or a zero size.
std::optional<PixelSize> ReadImageSize(std::string_view file_bytes);

// The same for a file on disk (only its first megabyte is read).
std::optional<PixelSize> ReadImageSizeOfFile(const std::string& path);

// "640x480" (also with "X" or "×") -> 640 x 480; nullopt unless both are whole numbers 1..100000.
std::optional<PixelSize> ParsePixelSize(std::string_view text);

}  // namespace zm
