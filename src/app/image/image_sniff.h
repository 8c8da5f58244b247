// Recognising a picture file from its first bytes, before any decoder runs:
// which coder may read it, and the size its header states.
#pragma once
#include <optional>
#include <string>

#include "core/image/image_kit.h"

namespace zm::app {

// The coder for a file's first bytes ("GIF", "JPEG", "PNG", "BMP", "WMF",
// "TGA", "PCX", "PSD", "WEBP", "AVIF", "HEIC", "SVG", "SVGZ") and the kit's
// format code; empty for anything else. An SVG is known only when its root
// element lies within the bytes given.
struct SniffedKind {
  std::string coder;
  int format = kFormatUnknown;
};
SniffedKind SniffImageKind(const std::string& head);

// The size in pixels a header states, for the kinds that state it in a
// fixed place (all but WMF; JPEG's frame header is looked for). Used to
// name the size of a picture too large for the decoder even to describe.
struct StatedSize {
  long long width = 0;
  long long height = 0;
};
std::optional<StatedSize> StatedImageSize(const std::string& bytes, const SniffedKind& kind);

// The kinds the kit reads, as a message names them.
inline constexpr const char* kReadableKinds =
    "GIF, JPEG, PNG, WebP, AVIF, HEIC, SVG, Windows and OS/2 bitmap (BMP), Windows metafile (WMF), Targa (TGA), "
    "PCX and Photoshop (PSD)";

}  // namespace zm::app
