// Area finding and outline following on the pixel grid, in linear time.
#pragma once
#include <cstdint>
#include <vector>

#include "core/trace/rgba_picture.h"
#include "core/trace/trace_shape.h"

namespace zm::trace {

// Scanline flood fill of the 4-connected pixels matching `match` from
// (x, y), marking them in `seen` (one byte per picture pixel). Returns the
// area's first pixel in reading order and its own pixel count (holes not
// counted); a count of 0 when the seed does not match or is already seen.
struct FloodResult {
  TracePoint first;
  std::int64_t count = 0;
};
FloodResult FloodArea(const RgbaPicture& picture, const ColourMatch& match, int x, int y,
                      std::vector<std::uint8_t>& seen);

// The outer outline, on pixel edges, of the 4-connected area of matching
// pixels whose first pixel in reading order is `first`: clockwise on
// screen, starting at that pixel's top-left corner, one point per change of
// direction. Following only the outer edge fills the holes for free: the
// outline encloses them, and the outside of the area is what a 4-connected
// flood from beyond the area's box would reach.
std::vector<TracePoint> FollowOutline(const RgbaPicture& picture, const ColourMatch& match, TracePoint first);

// Pixels enclosed by an edge outline (the shoelace area).
std::int64_t EnclosedPixels(const std::vector<TracePoint>& edge_outline);

// The edge outline moved half a pixel inwards and half a pixel up-left: a
// ring through the centres of the area's border pixels, named by the pixels.
// Browsers hit a polygon's outline points, so this ring hits exactly the
// area (a pixel-edge polygon would hit one column and one row too many).
std::vector<TracePoint> PixelRing(const std::vector<TracePoint>& edge_outline);

// The rows of pixels an edge outline encloses, as inclusive column spans.
struct OutlineSpan {
  std::int32_t y, x1, x2;
};
std::vector<OutlineSpan> EnclosedSpans(const std::vector<TracePoint>& edge_outline);

}  // namespace zm::trace
