/*
 * Traces colour-matched areas of an RGBA picture into simplified polygons. A flood fill finds an
 * area's first pixel; Outlined follows the outer outline from there and counts the enclosed
 * pixels; Simplify then sets the corner list from that outline. TraceAt traces the one area under
 * a point, matching that point's own colour; TraceAll scans every pixel for a given colour and
 * passes one seen mask to every FloodArea call in the scan.
 */
#include "core/trace/tracer.h"

#include "core/trace/pixel_contour.h"
#include "core/trace/ring_simplify.h"

namespace zm::trace {
namespace {

TracedShape Outlined(const RgbaPicture& picture, const ColourMatch& match, TracePoint first) {
  TracedShape shape;
  shape.top_left = first;
  shape.edge_outline = FollowOutline(picture, match, first);
  shape.pixels = EnclosedPixels(shape.edge_outline);
  return shape;
}

void Simplify(TracedShape& shape, const TraceOptions& options) {
  SimplifiedRing ring = SimplifyRing(PixelRing(shape.edge_outline), options.simplify_tolerance, options.max_corners);
  shape.corners = std::move(ring.points);
  // Keeps the tolerance SimplifyRing returns with its points, not the requested option.
  shape.simplify_tolerance = ring.tolerance;
}

}  // namespace

std::optional<TracedShape> TraceAt(const RgbaPicture& picture, int x, int y, const TraceOptions& options) {
  // A picture without bytes, or a point off it, gives no shape.
  if (!picture.bytes || !picture.Contains(x, y)) return std::nullopt;
  const ColourMatch match{picture.At(x, y), options.colour_tolerance};
  // One byte per pixel; the size_t product keeps width times height out of int range.
  std::vector<std::uint8_t> seen(std::size_t(picture.width) * std::size_t(picture.height), 0);
  // The flood finds the area's first pixel, where its outer outline starts.
  const FloodResult area = FloodArea(picture, match, x, y, seen);
  TracedShape shape = Outlined(picture, match, area.first);
  Simplify(shape, options);
  return shape;
}

std::vector<TracedShape> TraceAll(const RgbaPicture& picture, Rgba colour, std::int64_t min_pixels,
                                  const TraceOptions& options) {
  std::vector<TracedShape> shapes;
  if (!picture.bytes || picture.width <= 0 || picture.height <= 0) return shapes;
  const ColourMatch match{colour, options.colour_tolerance};
  std::vector<std::uint8_t> seen(std::size_t(picture.width) * std::size_t(picture.height), 0);
  // Scanning in reading order meets each area first at its first pixel, so
  // the shapes come out in the order wanted.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const FloodResult area = FloodArea(picture, match, x, y, seen);
      // A zero count means no area starts at this pixel, so it is passed over.
      if (area.count == 0) continue;
      TracedShape shape = Outlined(picture, match, area.first);
      // Areas too small are dropped before the simplifying work is done.
      if (shape.pixels < min_pixels) continue;
      Simplify(shape, options);
      shapes.push_back(std::move(shape));
    }
  }
  return shapes;
}

}  // namespace zm::trace
