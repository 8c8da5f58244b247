// What a trace gives: plain polygons on the pixel grid, free of the region
// store's types (traced_regions.h turns them into regions).
#pragma once
#include <cstdint>
#include <vector>

namespace zm::trace {

struct TracePoint {
  std::int32_t x = 0, y = 0;
  bool operator==(const TracePoint&) const = default;
};

struct TracedShape {
  // The polygon to compile, in image pixels: each corner is the pixel
  // itself (not its top-left corner), so that a browser's hit pixels — the
  // polygon's interior plus its outline points — are the traced pixels.
  std::vector<TracePoint> corners;
  // The traced area's outline on pixel edges, holes filled, before
  // simplification: every change of direction, clockwise on screen.
  std::vector<TracePoint> edge_outline;
  std::int64_t pixels = 0;          // pixels inside edge_outline (holes filled)
  double simplify_tolerance = 0;    // the simplification tolerance used, in pixels
  TracePoint top_left;              // the area's first pixel in reading order
};

struct TraceOptions {
  int colour_tolerance = 32;     // largest channel difference, of 255
  double simplify_tolerance = 1; // largest deviation removed, in pixels
  int max_corners = 100;         // the tolerance rises until the polygon fits; below 3 means 3
};

}  // namespace zm::trace
