// The SVG overlay: the image in a span with an SVG drawing of the same size
// laid over it, one link per region. It scales with the image by CSS alone
// and hits the same whole pixels the classic map hits at natural size.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/document/region_store.h"
#include "core/image/image_size.h"

namespace zm {

// "zm-" and the map name with every character outside [A-Za-z0-9_-] as '_'.
std::string OverlayClassName(std::string_view map_name);

// The regions the overlay writes (those of a shape kind), in the order it
// writes them: store order, except that a region comes after every region
// behind it that shares a pixel of the image with it. In SVG the last shape
// is on top, in a map the first area wins; so hits match the map.
std::vector<int> OverlayOrder(const RegionStore& store, PixelSize image_size);

// The pixels of the image a browser's area hit test gives the region, as SVG
// path data: one closed outline per connected piece (holes run the other
// way, so the default nonzero fill leaves them out), corners only, e.g.
// "M10 20H30V40H10Z". "" when no pixel of the image is hit.
std::string PixelOutlinePath(const RegionRecord& region, PixelSize image_size);

// The whole text (UTF-8, LF): span, img, svg with its style rule and one
// <a> per region. Rectangles are <rect>s, circles and polygons their pixel
// outlines. `image_file_name` is the image path's file name.
std::string WriteSvgOverlay(const RegionStore& store, const ImagemapProperties& props,
                            const std::string& image_file_name, PixelSize image_size);

}  // namespace zm
