// The HTML5 client-side text: an img element with width, height and usemap,
// then a map element with one area per region, UTF-8 with LF line ends.
// Every value is escaped; the legacy image attributes become CSS.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/document/region_store.h"
#include "core/image/image_size.h"

namespace zm {

// The area's coordinates in pixels: exactly the numbers of the classic
// client-side text, signs kept. Rectangle x1,y1,x2,y2; circle cx,cy,r;
// polygon its outline vertices once (no repeated first vertex, never the
// finishing point). Empty for a kind that is no shape.
std::vector<std::int64_t> AreaCoords(const RegionRecord& region);

// "rect", "circle", "poly", or "" for a kind that is no shape.
const char* AreaShapeName(int kind);

// `image_file_name` is the file name part of the document's image path;
// width and height are written only when `image_size` is known.
std::string WriteHtml5(const RegionStore& store, const ImagemapProperties& props, const std::string& image_file_name,
                       std::optional<PixelSize> image_size);

// The same with `lead_css` ("max-width: 100%; height: auto") first in the
// img's style, before the legacy attributes' CSS.
std::string WriteHtml5WithStyle(const RegionStore& store, const ImagemapProperties& props,
                                const std::string& image_file_name, std::optional<PixelSize> image_size,
                                const std::string& lead_css);

}  // namespace zm
