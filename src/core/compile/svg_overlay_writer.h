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

// The regions the overlay writes (those of a shape kind), in store order,
// so Tab visits them as it visits the map's areas.
std::vector<int> OverlayOrder(const RegionStore& store);

// What the overlay draws for one region: the pixels of the image a
// browser's area hit test gives it, less those of every region in front,
// as SVG path data: one closed outline per connected piece (holes run the
// other way, so the default nonzero fill leaves them out), corners only,
// e.g. "M10 20H30V40H10Z"; "" when no pixel is left. Pieces never overlap,
// so the drawing order decides no hit and every hit is the map's.
struct OverlayPiece {
  std::string path;
  bool whole = true;  // no region in front took any of its pixels
};
// Index = region number (0 unused).
std::vector<OverlayPiece> OverlayPieces(const RegionStore& store, PixelSize image_size);

// One region's piece when nothing is in front of it.
std::string PixelOutlinePath(const RegionRecord& region, PixelSize image_size);

// The whole text (UTF-8, LF): span, img, svg with its style rule and one
// <a> per region. Rectangles nothing covers are <rect>s, every other region
// its piece. Pixel (x, y) is drawn as the square centred on the point
// (x, y), the point a browser tests for it: a click on a whole pixel, as a
// mouse gives at natural size, lands inside the square, never on its edge. `image_file_name` is the image path's file name.
std::string WriteSvgOverlay(const RegionStore& store, const ImagemapProperties& props,
                            const std::string& image_file_name, PixelSize image_size);

}  // namespace zm
