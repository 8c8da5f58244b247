// The size of an AVIF or HEIF/HEIC picture from its ISOBMFF boxes: the
// primary item's `ispe` property in the `meta` box (turned by `irot`), as a
// browser or libheif shows it. Nothing is decoded.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/image/image_size.h"

namespace zm {

enum class IsobmffKind { None, Avif, Heic };

// What the `ftyp` box at the file's start says it is (AVIF or another HEIF
// image brand); None for any other file.
IsobmffKind IsobmffImageKind(std::string_view file_bytes);

// The primary picture's size; nullopt when the boxes are cut short, lie
// about their lengths, or state no size.
std::optional<PixelSize> ReadIsobmffSize(std::string_view file_bytes);

}  // namespace zm
