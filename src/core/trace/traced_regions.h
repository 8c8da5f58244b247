// The one place traced shapes become regions of the store.
#pragma once
#include <optional>

#include "core/document/region_store.h"
#include "core/trace/trace_shape.h"

namespace zm::trace {

// A polygon region with an empty URL whose compiled corners are the
// shape's; absent when the shape has fewer than 3 corners or more than a
// region holds.
std::optional<RegionRecord> TracedRegion(const TracedShape& shape);

}  // namespace zm::trace
