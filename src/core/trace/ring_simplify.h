// Simplification of a closed ring of pixel points.
#pragma once
#include <vector>

#include "core/trace/trace_shape.h"

namespace zm::trace {

struct SimplifiedRing {
  std::vector<TracePoint> points;  // a subset of the ring, in its order
  double tolerance = 0;            // the tolerance that was needed
};

// Visvalingam–Whyatt with the point's distance from the line joining its
// neighbours as the measure: the least important point goes first, while
// its distance is within `tolerance` or the ring has more than
// `max_corners` points (at least 3 stay). A heap keeps it O(n log n) for
// any outline; Douglas–Peucker can take quadratic time on a bad one. The
// tolerance returned is the larger of `tolerance` and the largest distance
// removed.
SimplifiedRing SimplifyRing(const std::vector<TracePoint>& ring, double tolerance, int max_corners);

}  // namespace zm::trace
