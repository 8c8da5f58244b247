// The natural size of an SVG picture in CSS pixels, from its root element
// as a browser sizes an <img>: width and height, else the viewBox's, else
// 300 x 150; one of them alone takes the other from the viewBox's ratio.
// Lengths in px or without a unit are read; a width or height in another
// unit (cm, em, ...) is refused, and the reason says which.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/image_size.h"

namespace zm {

struct SvgHeader {
  // The natural size; nullopt when refused or not an SVG.
  std::optional<PixelSize> size;
  // Why the size is refused ("its width is given in cm (10cm)"); empty otherwise.
  std::string refusal;
  // The refusal is for a unit other than pixels (the rest: a damaged or absurd size).
  bool wrong_unit = false;
  // Where the root element's name ends, and the byte ranges of its width
  // and height attributes: the decoder replaces them by the natural size,
  // so the picture is drawn at the size the map's coordinates are in.
  std::size_t root_name_end = 0;
  std::vector<std::pair<std::size_t, std::size_t>> size_attributes;  // offset, length
};

// True when the text's first element (after any byte order mark, XML
// declaration, comments and document type) is an <svg> element.
bool LooksLikeSvg(std::string_view file_bytes);

// Reads the root element; a file that is not an SVG gives no size and no refusal.
SvgHeader ReadSvgHeader(std::string_view file_bytes);

}  // namespace zm
