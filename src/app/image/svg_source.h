// The text ImageMagick's SVG coder is given: a compressed SVG inflated (with
// a bound, so a small file cannot become a huge one), and the root
// element's width and height replaced by the natural size a browser gives
// the picture, so the coder draws it at the size the map's coordinates are
// in (it would draw a lone width or a bare viewBox otherwise).
#pragma once
#include <optional>
#include <string>

#include "core/image/header_svg.h"

namespace zm::app {

// The largest SVG text read, inflated or not.
inline constexpr std::size_t kMaxSvgText = 32u << 20;

// The SVG text of a file of kind "SVG" or "SVGZ"; nullopt when an SVGZ does
// not inflate (damaged, or larger than kMaxSvgText).
std::optional<std::string> SvgText(const std::string& bytes, const std::string& coder);

// `text` with its root element sized `header.size` in pixels.
std::string SvgAtNaturalSize(const std::string& text, const SvgHeader& header);

}  // namespace zm::app
