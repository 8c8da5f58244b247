/*
 * Turns a traced shape's pixel corners into a polygon region record in twips, or gives nothing
 * when the corner count is out of range.
 */
#include "core/trace/traced_regions.h"

#include "core/frame/units.h"

namespace zm::trace {

std::optional<RegionRecord> TracedRegion(const TracedShape& shape) {
  const std::size_t n = shape.corners.size();
  // Three corners are the fewest a polygon has; the upper limit keeps index n, which is written
  // after the loop, below kMaxVertexEntries.
  if (n < 3 || n > std::size_t(kMaxVertexEntries - 1)) return std::nullopt;
  RegionRecord r;
  r.kind = kKindPolygon;
  r.last_vertex = static_cast<std::int32_t>(n);
  for (std::size_t i = 0; i < n; ++i) {
    r.vertices[i] = {static_cast<std::int32_t>(PixelsToTwips(shape.corners[i].x)),
                     static_cast<std::int32_t>(PixelsToTwips(shape.corners[i].y))};
  }
  // The finishing point: where the outline closes.
  const VertexPoint last = r.vertices[n - 1];
  r.vertices[n] = last;
  return r;
}

}  // namespace zm::trace
