// The rescaling map: the HTML5 output with an image that shrinks to its
// container, and a short script that keeps each area's coordinates in step
// with the image's size. Without scripts the map still works at natural size.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/document/region_store.h"
#include "core/image/image_size.h"

namespace zm {

// A JavaScript string literal in JSON form that is safe inside a <script>
// element: quote, backslash and control characters escaped, '<' as \u003c.
std::string ScriptStringLiteral(std::string_view text);

// The script alone, for the map named `map_name`: on every size change of the
// image it scales x by the rendered width over the natural width, y alike,
// a circle's radius by the smaller of the two, rounded to two decimals.
std::string RescaleScript(std::string_view map_name);

// The HTML5 text with "max-width: 100%; height: auto" first in the img's
// style, then the script. Arguments as for WriteHtml5.
std::string WriteHtml5Responsive(const RegionStore& store, const ImagemapProperties& props,
                                 const std::string& image_file_name, std::optional<PixelSize> image_size);

}  // namespace zm
