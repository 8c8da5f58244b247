// Tracing regions from a picture: pixels in, polygons out.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/trace/rgba_picture.h"
#include "core/trace/trace_shape.h"

namespace zm::trace {

// The 4-connected area of pixels like the one at (x, y), holes filled,
// outlined and simplified. Absent when (x, y) is off the picture.
std::optional<TracedShape> TraceAt(const RgbaPicture& picture, int x, int y, const TraceOptions& options = {});

// Every 4-connected area of pixels like `colour` covering at least
// `min_pixels` pixels (holes filled), front to back in reading order: by
// the area's topmost row, then by the leftmost pixel of that row.
std::vector<TracedShape> TraceAll(const RgbaPicture& picture, Rgba colour, std::int64_t min_pixels,
                                  const TraceOptions& options = {});

}  // namespace zm::trace
